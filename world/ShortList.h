// A list of at most N values held in place: the computer powers' short lists of countries and goods are
// made many times a turn, and this one never allocates. Adding past N is refused (the capacities are the
// counts of countries or commodities, which a list cannot exceed).
#pragma once

#include <array>
#include <cstddef>
#include <iterator>

template <class T, std::size_t N> class ShortList {
public:
    std::array<T, N> fItems{};
    std::size_t fCount = 0;

    bool push_back(const T& value)
    {
        if (fCount >= N) return false;
        fItems[fCount++] = value;
        return true;
    }
    void clear() { fCount = 0; }
    std::size_t size() const { return fCount; }
    bool empty() const { return fCount == 0; }
    const T& operator[](std::size_t i) const { return fItems[i]; }
    const T& back() const { return fItems[fCount - 1]; }
    const T* begin() const { return fItems.data(); }
    const T* end() const { return fItems.data() + fCount; }
    std::reverse_iterator<const T*> rbegin() const { return std::reverse_iterator<const T*>(end()); }
    std::reverse_iterator<const T*> rend() const { return std::reverse_iterator<const T*>(begin()); }
};
