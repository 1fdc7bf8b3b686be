#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

//! A vector indexed by a typed position (LogicalIndex, PhysicalIndex) instead of a bare number,
//! so that the two kinds of column positions cannot be mixed up.
template <class T, class INDEX_TYPE>
class IndexVector {
public:
	void push_back(T element) { internal_vector.push_back(std::move(element)); }
	T &operator[](INDEX_TYPE index) { return internal_vector[index.index]; }
	const T &operator[](INDEX_TYPE index) const { return internal_vector[index.index]; }
	idx_t size() const { return internal_vector.size(); }
	bool empty() const { return internal_vector.empty(); }
	void reserve(idx_t size) { internal_vector.reserve(size); }
	typename vector<T>::iterator begin() { return internal_vector.begin(); }
	typename vector<T>::iterator end() { return internal_vector.end(); }
	typename vector<T>::const_iterator begin() const { return internal_vector.begin(); }
	typename vector<T>::const_iterator end() const { return internal_vector.end(); }

	vector<T> internal_vector;
};

} // namespace vellum
