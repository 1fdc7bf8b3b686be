#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

#include <string>
#include <utility>

namespace vellum {

//! A map from names to values that iterates in insertion order. Names match
//! without regard to ASCII case. Not thread-safe: the owner serialises access.
template <typename V>
class InsertionOrderPreservingMap {
public:
	using entry_t = std::pair<std::string, V>;
	using iterator = typename vector<entry_t>::iterator;
	using const_iterator = typename vector<entry_t>::const_iterator;

	iterator begin() { return entries.begin(); }
	iterator end() { return entries.end(); }
	const_iterator begin() const { return entries.begin(); }
	const_iterator end() const { return entries.end(); }

	idx_t size() const { return entries.size(); }
	bool empty() const { return entries.empty(); }

	iterator find(const std::string &name) {
		auto position = index.find(name);
		return position == index.end() ? entries.end() : entries.begin() + position->second;
	}
	const_iterator find(const std::string &name) const {
		auto position = index.find(name);
		return position == index.end() ? entries.end() : entries.begin() + position->second;
	}
	bool contains(const std::string &name) const { return index.find(name) != index.end(); }

	//! Adds the pair unless the name is present; an existing value is kept.
	void insert(const std::string &name, V value) {
		if (contains(name)) {
			return;
		}
		index[name] = entries.size();
		entries.emplace_back(name, std::move(value));
	}

	//! The value of the name; a name that is absent is appended with an empty value.
	V &operator[](const std::string &name) {
		if (!contains(name)) {
			insert(name, V());
		}
		return entries[index[name]].second;
	}

	bool operator==(const InsertionOrderPreservingMap &other) const { return entries == other.entries; }
	bool operator!=(const InsertionOrderPreservingMap &other) const { return !(*this == other); }

private:
	vector<entry_t> entries;
	case_insensitive_map_t<idx_t> index;
};

} // namespace vellum
