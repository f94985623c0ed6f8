#pragma once

#include <memory>
#include <shared_mutex>
#include <unordered_map>

#include "zocmdif/platform/posix/types.h"

namespace zo::posix {

/// What a handle stands for. A call that uses an object shares it, so it may outlive its handle.
class Object {
public:
    virtual ~Object() = default;

    /// Called when the handle is closed, to give up what must not wait for the last user.
    virtual void OnClose() {}
};

/// Turns handles into objects, for any thread. A handle is a serial number and never an address.
class HandleTable {
public:
    HANDLE Add(std::shared_ptr<Object> object);

    /// False if the handle is not in the table.
    bool Close(HANDLE handle);

    /// Null if the handle is not in the table or stands for something else than a `T`.
    template <class T>
    std::shared_ptr<T> Find(HANDLE handle) const {
        return std::dynamic_pointer_cast<T>(FindObject(handle));
    }

    std::size_t Size() const;

private:
    std::shared_ptr<Object> FindObject(HANDLE handle) const;

    mutable std::shared_mutex m_mutex;
    std::unordered_map<HANDLE, std::shared_ptr<Object>> m_objects;
};

// Neither table is ever destroyed, since static destructors and leftover threads still use handles.
HandleTable& Handles();
HandleTable& Windows();

}  // namespace zo::posix
