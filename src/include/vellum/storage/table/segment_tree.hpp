#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/table/segment_lock.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

//! One node of a segment tree: the first row and the owned segment.
template <class T>
struct SegmentNode {
	idx_t row_start;
	unique_ptr<T> node;
};

//! The segments of a column or the row groups of a collection, in row order, under one node
//! lock. A lazily loading tree (row groups of a stored table) asks the virtual LoadSegment for
//! the next stored segment whenever a caller needs one beyond those loaded; each load happens
//! under the node lock and appends the result.
//!
//! The node list changes only under the lock; the segments' `count` and `next` are atomic so
//! that readers can walk the chain without it.
template <class T, bool SUPPORTS_LAZY_LOADING = false>
class SegmentTree {
public:
	SegmentTree() : loading_done(true) {
	}
	virtual ~SegmentTree() = default;
	SegmentTree(const SegmentTree &) = delete;
	SegmentTree &operator=(const SegmentTree &) = delete;

	SegmentLock Lock() {
		return SegmentLock(node_lock);
	}

	bool IsEmpty(SegmentLock &lock) {
		return GetRootSegment(lock) == nullptr;
	}
	//! The first segment, loading it when needed; null when there is none.
	T *GetRootSegment() {
		auto lock = Lock();
		return GetRootSegment(lock);
	}
	T *GetRootSegment(SegmentLock &lock) {
		if (nodes.empty()) {
			LoadNextSegment(lock);
		}
		return nodes.empty() ? nullptr : nodes[0].node.get();
	}
	//! The segment after the given one, loading it when needed; null at the end.
	T *GetNextSegment(T *segment) {
		if (!SUPPORTS_LAZY_LOADING) {
			return segment->Next();
		}
		if (loading_done) {
			return segment->Next();
		}
		auto lock = Lock();
		return GetNextSegment(lock, segment);
	}
	T *GetNextSegment(SegmentLock &lock, T *segment) {
		if (!segment) {
			return nullptr;
		}
		if (segment->index + 1 >= nodes.size()) {
			LoadNextSegment(lock);
		}
		return segment->Next();
	}
	//! The last segment after loading every stored one; null when there is none.
	T *GetLastSegment(SegmentLock &lock) {
		LoadAllSegments(lock);
		return nodes.empty() ? nullptr : nodes.back().node.get();
	}
	//! The segment at a position; a negative index counts from the end. Null when out of range.
	T *GetSegmentByIndex(SegmentLock &lock, int64_t index) {
		if (index < 0) {
			LoadAllSegments(lock);
			index += static_cast<int64_t>(nodes.size());
			if (index < 0) {
				return nullptr;
			}
			return nodes[static_cast<idx_t>(index)].node.get();
		}
		while (static_cast<idx_t>(index) >= nodes.size() && LoadNextSegment(lock)) {
		}
		if (static_cast<idx_t>(index) >= nodes.size()) {
			return nullptr;
		}
		return nodes[static_cast<idx_t>(index)].node.get();
	}
	//! The segment whose rows contain the row. InternalException when there is none.
	T *GetSegment(idx_t row_number) {
		auto lock = Lock();
		return GetSegment(lock, row_number);
	}
	T *GetSegment(SegmentLock &lock, idx_t row_number) {
		return nodes[GetSegmentIndex(lock, row_number)].node.get();
	}
	idx_t GetSegmentCount(SegmentLock &lock) {
		LoadAllSegments(lock);
		return nodes.size();
	}

	//! Appends a segment: sets its index, clears its next link and links the previous last one.
	void AppendSegment(SegmentLock &lock, unique_ptr<T> segment) {
		LoadAllSegments(lock);
		AppendSegmentInternal(lock, std::move(segment));
	}
	void AppendSegment(unique_ptr<T> segment) {
		auto lock = Lock();
		AppendSegment(lock, std::move(segment));
	}
	bool HasSegment(SegmentLock &, T *segment) {
		return segment->index < nodes.size() && nodes[segment->index].node.get() == segment;
	}

	//! Takes every segment out of the tree (after loading them all).
	vector<SegmentNode<T>> MoveSegments(SegmentLock &lock) {
		LoadAllSegments(lock);
		return std::move(nodes);
	}
	vector<SegmentNode<T>> MoveSegments() {
		auto lock = Lock();
		return MoveSegments(lock);
	}
	//! The loaded nodes. Requires: the caller holds the lock and has loaded what it needs.
	vector<SegmentNode<T>> &ReferenceLoadedSegments(SegmentLock &) {
		return nodes;
	}
	//! Replaces this tree's segments by the other tree's.
	void Replace(SegmentLock &lock, SegmentTree &other) {
		auto other_lock = other.Lock();
		nodes = other.MoveSegments(other_lock);
		loading_done = true;
	}
	//! Drops the segments from position `segment_start` on; the new last segment keeps no next
	//! link.
	void EraseSegments(SegmentLock &lock, idx_t segment_start) {
		LoadAllSegments(lock);
		if (segment_start >= nodes.size()) {
			return;
		}
		nodes.erase(nodes.begin() + static_cast<int64_t>(segment_start), nodes.end());
		if (!nodes.empty()) {
			nodes.back().node->next = nullptr;
		}
	}

	//! The position of the segment whose rows contain the row; false when none does.
	bool TryGetSegmentIndex(SegmentLock &lock, idx_t row_number, idx_t &result) {
		// Stored segments load in row order until one reaches the row.
		while (nodes.empty() || row_number >= nodes.back().row_start + nodes.back().node->count) {
			if (!LoadNextSegment(lock)) {
				break;
			}
		}
		if (nodes.empty()) {
			return false;
		}
		int64_t lower = 0;
		int64_t upper = static_cast<int64_t>(nodes.size()) - 1;
		// Appends and most lookups concern the last segment: test it first.
		auto &last = nodes.back();
		if (row_number >= last.row_start && row_number < last.row_start + last.node->count) {
			result = nodes.size() - 1;
			return true;
		}
		while (lower <= upper) {
			auto index = (lower + upper) / 2;
			auto &entry = nodes[static_cast<idx_t>(index)];
			if (row_number < entry.row_start) {
				upper = index - 1;
			} else if (row_number >= entry.row_start + entry.node->count) {
				lower = index + 1;
			} else {
				result = static_cast<idx_t>(index);
				return true;
			}
		}
		return false;
	}
	idx_t GetSegmentIndex(SegmentLock &lock, idx_t row_number) {
		idx_t result;
		if (!TryGetSegmentIndex(lock, row_number, result)) {
			ThrowRowNotFound(row_number);
		}
		return result;
	}

	void LoadAllSegments(SegmentLock &lock) {
		if (!SUPPORTS_LAZY_LOADING) {
			return;
		}
		while (LoadNextSegment(lock)) {
		}
	}

	//! Whether every stored segment has been loaded.
	bool LoadingDone() const {
		return loading_done;
	}

protected:
	//! The next stored segment, or null when there is none; called under the node lock.
	virtual unique_ptr<T> LoadSegment() {
		return nullptr;
	}

	//! Whether loading is finished, for trees that set up their stored segments.
	std::atomic<bool> loading_done;

private:
	bool LoadNextSegment(SegmentLock &lock) {
		if (!SUPPORTS_LAZY_LOADING || loading_done) {
			return false;
		}
		auto segment = LoadSegment();
		if (!segment) {
			return false;
		}
		AppendSegmentInternal(lock, std::move(segment));
		return true;
	}

	void AppendSegmentInternal(SegmentLock &, unique_ptr<T> segment) {
		segment->index = nodes.size();
		segment->next = nullptr;
		if (!nodes.empty()) {
			nodes.back().node->next = segment.get();
		}
		SegmentNode<T> node;
		node.row_start = segment->start;
		node.node = std::move(segment);
		nodes.push_back(std::move(node));
	}

	[[noreturn]] static void ThrowRowNotFound(idx_t row_number) {
		throw InternalException("Could not find a segment holding row %llu", row_number);
	}

	vector<SegmentNode<T>> nodes;
	std::mutex node_lock;
};

} // namespace vellum
