#pragma once

#include "vellum/common/typedefs.hpp"

#include <atomic>

namespace vellum {

//! What every node of a segment tree is: a run of rows starting at `start`, linked to the next
//! node. `count` and `next` are atomic so that scans can walk the chain without the tree's
//! lock while another thread appends rows or segments.
template <class T>
class SegmentBase {
public:
	SegmentBase(idx_t start, idx_t count) : start(start), count(count), next(nullptr), index(0) {
	}

	T *Next() {
		return next.load();
	}

	//! Absolute row number of the first row.
	idx_t start;
	std::atomic<idx_t> count;
	//! The following segment, or null; set by the tree when a segment is appended behind.
	std::atomic<T *> next;
	//! Position in the tree, set when the segment is appended.
	idx_t index;
};

} // namespace vellum
