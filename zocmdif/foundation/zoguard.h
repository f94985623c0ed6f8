// Keeping order when an exception passes through.
#pragma once

namespace zo {

/// Does something at the end of the scope, however that comes.
template <class Action>
class AtExit {
public:
    explicit AtExit(Action action) : m_action(action) {}
    ~AtExit() { m_action(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    Action m_action;
};

/// Runs work on one of the library's threads, where an exception would end the client's process.
/// False if one was thrown.
bool Contain(const auto& work) {
    try {
        work();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace zo
