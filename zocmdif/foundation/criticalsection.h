#pragma once

#include <cassert>

#include "zocmdif/platform/export.h"
#include "zocmdif/platform/win32.h"

/// A lock that its holder may enter again. It must not be destroyed while a thread holds it.
class ZO_API CZoCriticalSection {
public:
    CZoCriticalSection() { InitializeCriticalSection(&m_section); }
    ~CZoCriticalSection() { DeleteCriticalSection(&m_section); }
    CZoCriticalSection(const CZoCriticalSection&) = delete;
    CZoCriticalSection& operator=(const CZoCriticalSection&) = delete;

    void Enter() { EnterCriticalSection(&m_section); }
    void Leave() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

/// Holds a critical section until the end of the scope.
class ZO_API CZoCriticalSectionLock {
public:
    explicit CZoCriticalSectionLock(CZoCriticalSection* section) : m_section(section) {
        assert(m_section);
        m_section->Enter();
    }
    ~CZoCriticalSectionLock() {
        assert(m_section);
        m_section->Leave();
    }
    CZoCriticalSectionLock(const CZoCriticalSectionLock&) = delete;
    CZoCriticalSectionLock& operator=(const CZoCriticalSectionLock&) = delete;

private:
    CZoCriticalSection* m_section;
};
