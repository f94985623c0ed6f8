#include "tests/support/scripted_device.h"

#include <algorithm>
#include <utility>

namespace zo::test {

void ScriptedDevice::On(const Bytes& request, const Bytes& reply) {
    On(request, [reply] { return reply; });
}

void ScriptedDevice::On(const Bytes& request, std::function<Bytes()> reply) {
    const std::lock_guard lock(m_mutex);
    m_rules.insert(m_rules.begin(), {request, std::move(reply)});
}

void ScriptedDevice::OnTick(std::function<Bytes(int)> frame) {
    const std::lock_guard lock(m_mutex);
    m_frame = std::move(frame);
}

std::vector<Bytes> ScriptedDevice::Receive(const Bytes& bytes) {
    const std::lock_guard lock(m_mutex);
    std::vector<Bytes> replies;
    for (const unsigned char byte : bytes) {
        m_unanswered.push_back(byte);
        if (const Rule* rule = Match()) {
            replies.push_back(rule->reply());
            m_unanswered.clear();
        }
    }
    return replies;
}

Bytes ScriptedDevice::Tick() {
    const std::lock_guard lock(m_mutex);
    return m_frame ? m_frame(m_ticks++) : Bytes();
}

const ScriptedDevice::Rule* ScriptedDevice::Match() const {
    for (const Rule& rule : m_rules) {
        if (rule.request.size() <= m_unanswered.size() &&
            std::equal(rule.request.rbegin(), rule.request.rend(), m_unanswered.rbegin())) {
            return &rule;
        }
    }
    return nullptr;
}

}  // namespace zo::test
