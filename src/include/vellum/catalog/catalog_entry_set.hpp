#pragma once

#include "vellum/common/reference_map.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

#include <cstddef>
#include <unordered_set>

namespace vellum {

class CatalogEntry;

//! Hash and equality of catalog entries by identity: one version is one element.
struct CatalogEntryHashFunction {
	std::size_t operator()(const reference<CatalogEntry> &entry) const {
		return std::hash<const void *>()(static_cast<const void *>(&entry.get()));
	}
};

struct CatalogEntryEquality {
	bool operator()(const reference<CatalogEntry> &a, const reference<CatalogEntry> &b) const {
		return &a.get() == &b.get();
	}
};

//! A set of catalog entries by identity that iterates in insertion order, so
//! that what is built from it (drop refusals, orderings, cascades) does not
//! depend on where the entries happen to live in memory.
class CatalogEntrySet {
public:
	using const_iterator = vector<reference<CatalogEntry>>::const_iterator;

	//! False when the entry is an element already.
	bool Insert(CatalogEntry &entry) {
		if (!members.insert(entry).second) {
			return false;
		}
		order.push_back(entry);
		return true;
	}
	bool Contains(CatalogEntry &entry) const { return members.count(entry) > 0; }
	bool Empty() const { return order.empty(); }
	idx_t Size() const { return order.size(); }

	const_iterator begin() const { return order.begin(); } // NOLINT: range-for
	const_iterator end() const { return order.end(); }     // NOLINT: range-for

private:
	std::unordered_set<reference<CatalogEntry>, CatalogEntryHashFunction, CatalogEntryEquality> members;
	vector<reference<CatalogEntry>> order;
};

} // namespace vellum
