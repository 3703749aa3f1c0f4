#pragma once
// A view over a host-owned multi-dimensional array: a pointer to the first element
// and the extents, outermost first, in row-major storage. Copies share the elements;
// the host keeps them alive while any view is in use.
#include "tamsel/Errors.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tamsel {

template <typename T> struct Array {
    const T* data = nullptr;
    std::vector<std::uint64_t> shape;

    // Elements one step of the first index spans: the product of the later extents.
    std::uint64_t Stride() const {
        std::uint64_t stride = 1;
        for (std::size_t i = 1; i < shape.size(); i++) {
            stride *= shape[i];
        }
        return stride;
    }

    // The sub-array at index of the first dimension, one rank lower.
    Array operator[](std::int32_t index) const {
        Check(index, 0);
        Array sub;
        sub.data = data + static_cast<std::uint64_t>(index) * Stride();
        sub.shape.assign(shape.begin() + 1, shape.end());
        return sub;
    }

    // Two or three steps of operator[]; every index is checked before any step.
    Array at(std::int32_t i, std::int32_t j) const {
        Check(i, 0);
        Check(j, 1);
        return (*this)[i][j];
    }
    Array at(std::int32_t i, std::int32_t j, std::int32_t k) const {
        Check(i, 0);
        Check(j, 1);
        Check(k, 2);
        return (*this)[i][j][k];
    }

    // The element index places after data in storage order, the index checked against the first extent.
    const T* element(std::int32_t index) const {
        Check(index, 0);
        return data + index;
    }

  private:
    // A negative index widens to a huge unsigned one and fails; so does a dimension the shape lacks.
    void Check(std::int32_t index, std::size_t dimension) const {
        if (dimension >= shape.size() ||
            static_cast<std::uint64_t>(static_cast<std::int64_t>(index)) >= shape[dimension]) {
            throw RuntimeError("Index out of bounds");
        }
    }
};

using BoolArray = Array<bool>;
using IntArray = Array<std::int32_t>;
using FloatArray = Array<float>;

} // namespace tamsel
