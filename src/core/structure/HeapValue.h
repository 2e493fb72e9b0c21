#pragma once
// A value held on the heap only while it is set. An item record carries several blocks that
// nearly every item leaves empty (report forms, curve data); as HeapValues they cost one null
// pointer each instead of their full size. Copies are deep, so records keep plain value
// semantics; an unset value reads as a default-constructed T.
#include <memory>

namespace dv {

template <typename T>
class HeapValue
{
public:
    HeapValue() = default;
    HeapValue(const HeapValue &other) : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
    HeapValue &operator=(const HeapValue &other)
    {
        if (this != &other)
            m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        return *this;
    }
    HeapValue(HeapValue &&) noexcept = default;
    HeapValue &operator=(HeapValue &&) noexcept = default;
    ~HeapValue() = default;

    bool isSet() const { return bool(m_value); }
    const T &get() const
    {
        static const T kUnset{};
        return m_value ? *m_value : kUnset;
    }
    // The value to change, made when there is none yet.
    T &edit()
    {
        if (!m_value)
            m_value = std::make_unique<T>();
        return *m_value;
    }
    void reset() { m_value.reset(); }

    friend bool operator==(const HeapValue &a, const HeapValue &b) { return a.get() == b.get(); }

private:
    std::unique_ptr<T> m_value;
};

} // namespace dv
