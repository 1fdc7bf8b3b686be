#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/storage/index.hpp"
#include "vellum/storage/storage_index.hpp"

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace vellum {

class ClientContext;
class DataChunk;
class DataTableInfo;

//! Where an index entry stands in its binding to a registered index type.
enum class IndexBindState : uint8_t { UNBOUND = 0, BINDING = 1, BOUND = 2 };

//! One index of a list with its bind state, changed only under the list's lock.
struct IndexEntry {
	explicit IndexEntry(unique_ptr<Index> index);

	std::atomic<IndexBindState> bind_state;
	unique_ptr<Index> index;
};

//! Whether the index serves a foreign key over exactly these keys (in any order): a unique or
//! primary index for the referenced side, a foreign index for the referencing side.
bool IsForeignKeyIndex(const vector<PhysicalIndex> &keys, Index &index, ForeignKeyType fk_type);

//! The indexes of one table, in the order they were added. Shared by all
//! versions of the table's storage through its DataTableInfo. Index names
//! are compared exactly (case-sensitive).
//!
//! The indexes described so far are all bound; indexes read in their stored form before their
//! type is known arrive with the index implementation, and Bind then binds them.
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
	//! The number of indexes not yet bound to their index type.
	idx_t UnboundCount();
	//! Calls the callback on every index, under the list's lock, until it returns true.
	void Scan(const std::function<bool(Index &index)> &callback);

	//! The first index of that name, or none; takes no lock (lists of one transaction's local
	//! storage, or the caller holds the list steady). InternalException "cannot return an
	//! unbound index in TableIndexList::Find" for an unbound one.
	optional_ptr<Index> Find(const std::string &name);
	//! The first index that serves a foreign key over the keys; takes no lock.
	optional_ptr<Index> FindForeignKeyIndex(const vector<PhysicalIndex> &keys, ForeignKeyType fk_type);
	//! Binds the unbound indexes of the type (every type when none is given).
	void Bind(ClientContext &context, DataTableInfo &table_info, const char *index_type = nullptr);
	//! The columns any index of the list needs.
	std::set<column_t> GetRequiredColumns();

	//! Prepares a chunk of exactly the columns the table's indexes need, in ascending column
	//! order; mapped_column_ids receives which table column each chunk column is.
	static void InitializeIndexChunk(DataChunk &index_chunk, const vector<LogicalType> &table_types,
	                                 vector<StorageIndex> &mapped_column_ids, DataTableInfo &table_info);
	//! Points the index chunk's columns at the table chunk's mapped columns.
	static void ReferenceIndexChunk(DataChunk &table_chunk, DataChunk &index_chunk,
	                                const vector<StorageIndex> &mapped_column_ids);

private:
	std::mutex indexes_lock;
	vector<unique_ptr<IndexEntry>> indexes;
	idx_t unbound_count = 0;
};

} // namespace vellum
