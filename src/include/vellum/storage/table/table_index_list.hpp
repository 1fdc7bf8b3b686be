#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/index.hpp"

#include <functional>
#include <mutex>
#include <string>

namespace vellum {

//! The indexes of one table, in the order they were added. Shared by all
//! versions of the table's storage through its DataTableInfo. Index names
//! are compared exactly (case-sensitive).
class TableIndexList {
public:
	void AddIndex(unique_ptr<Index> index);
	//! Removes the first index of that name; nothing when none matches.
	void RemoveIndex(const std::string &name);
	//! Tells the first index of that name that its drop committed; the index stays.
	void CommitDrop(const std::string &name);
	//! False when a constraint index (UNIQUE, PRIMARY or FOREIGN) has exactly
	//! that name; plain indexes are not compared.
	bool NameIsUnique(const std::string &name);
	bool Empty();
	idx_t Count();
	//! Calls the callback on every index, under the list's lock, until it returns true.
	void Scan(const std::function<bool(Index &index)> &callback);

private:
	std::mutex indexes_lock;
	vector<unique_ptr<Index>> indexes;
};

} // namespace vellum
