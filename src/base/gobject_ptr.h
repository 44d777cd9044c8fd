// Owning holders for C resources: GObjectPtr for reference-counted GObjects
// (adopt, add a reference, or sink a floating one) and UniqueC for anything
// released by a plain free function.
#pragma once

#include <glib-object.h>
#include <memory>

namespace base {

template <typename T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    // Takes over a reference the caller already owns.
    static GObjectPtr adopt(T* p) { return GObjectPtr(p); }
    // Adds a reference to a borrowed pointer.
    static GObjectPtr add_ref(T* p) { return GObjectPtr(p ? static_cast<T*>(g_object_ref(p)) : nullptr); }
    // Sinks a floating reference (widgets) or adds one.
    static GObjectPtr sink(T* p) { return GObjectPtr(p ? static_cast<T*>(g_object_ref_sink(p)) : nullptr); }

    GObjectPtr(const GObjectPtr& o) : p_(o.p_ ? static_cast<T*>(g_object_ref(o.p_)) : nullptr) {}
    GObjectPtr(GObjectPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    GObjectPtr& operator=(GObjectPtr o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~GObjectPtr()
    {
        if (p_)
            g_object_unref(p_);
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    explicit GObjectPtr(T* p) : p_(p) {}
    T* p_ = nullptr;
};

template <auto FreeFn>
struct DeleteWith {
    template <typename T>
    void operator()(T* p) const
    {
        if (p)
            FreeFn(p);
    }
};

template <typename T, auto FreeFn>
using UniqueC = std::unique_ptr<T, DeleteWith<FreeFn>>;

using GCharPtr = UniqueC<char, g_free>;
using GErrorPtr = UniqueC<GError, g_error_free>;
using GBytesPtr = UniqueC<GBytes, g_bytes_unref>;

} // namespace base
