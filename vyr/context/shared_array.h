#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>

namespace vyr {

// A fixed-size heap array whose copies share it: copying a pool entry copies its arrays' owners,
// not their contents, and the last owner to go frees them. The empty array holds nothing.
template <class T>
class SharedArray {
public:
    SharedArray() = default;

    // count value-initialised elements (zeros for the plain records), or an empty array when
    // the memory cannot be had.
    static SharedArray Allocate(size_t count) {
        SharedArray array;
        if (count == 0) return array;
        try {
            array.m_Data = std::make_shared<T[]>(count);
            array.m_Size = count;
        } catch (const std::bad_alloc&) {
            array = SharedArray();
        }
        return array;
    }

    // count elements left as the allocator gives them, for arrays that are overwritten whole at
    // once (a read, a copy); empty when the memory cannot be had.
    static SharedArray AllocateForOverwrite(size_t count) {
        SharedArray array;
        if (count == 0) return array;
        try {
            array.m_Data = std::make_shared_for_overwrite<T[]>(count);
            array.m_Size = count;
        } catch (const std::bad_alloc&) {
            array = SharedArray();
        }
        return array;
    }

    T* data() const { return m_Data.get(); }
    size_t size() const { return m_Size; }
    size_t size_bytes() const { return m_Size * sizeof(T); }
    bool empty() const { return m_Size == 0; }
    explicit operator bool() const { return m_Size != 0; }
    T& operator[](size_t index) const { return m_Data[index]; }
    T* begin() const { return data(); }
    T* end() const { return data() + m_Size; }
    std::span<T> Span() const { return {data(), m_Size}; }

    // This owner lets go; copies keep the elements.
    void Reset() { *this = SharedArray(); }
    // Whether two owners share one array.
    bool SharesWith(const SharedArray& other) const { return m_Data == other.m_Data; }

private:
    std::shared_ptr<T[]> m_Data;
    size_t m_Size = 0;
};

}  // namespace vyr
