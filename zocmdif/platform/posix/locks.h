#pragma once

#include <pthread.h>

#include "zocmdif/platform/posix/types.h"

/// A lock that its holder may take again.
struct CRITICAL_SECTION {
    pthread_mutex_t mutex;
};

ZO_API void InitializeCriticalSection(CRITICAL_SECTION* section);
ZO_API void DeleteCriticalSection(CRITICAL_SECTION* section);
ZO_API void EnterCriticalSection(CRITICAL_SECTION* section);
ZO_API void LeaveCriticalSection(CRITICAL_SECTION* section);

/// A lock that needs neither set-up nor clean-up, and so serves before main and after it.
struct SRWLOCK {
    pthread_mutex_t mutex;
};

#define SRWLOCK_INIT \
    { PTHREAD_MUTEX_INITIALIZER }

ZO_API void AcquireSRWLockExclusive(SRWLOCK* lock);
ZO_API void ReleaseSRWLockExclusive(SRWLOCK* lock);
