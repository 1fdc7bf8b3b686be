#pragma once

#include "vellum/common/enums/index_constraint_type.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/index_storage_info.hpp"

#include <string>
#include <unordered_set>

namespace vellum {

//! An index of a table: its name, kind, the constraint it enforces and the
//! physical columns it covers. Only the description exists so far; the
//! adaptive radix tree fills in the keys with the index storage.
class Index {
public:
	Index(std::string name, std::string index_type, IndexConstraintType constraint_type, vector<column_t> column_ids,
	      IndexStorageInfo storage_info = IndexStorageInfo());
	virtual ~Index();

public:
	const std::string &GetIndexName() const { return name; }
	const std::string &GetIndexType() const { return index_type; }
	IndexConstraintType GetConstraintType() const { return constraint_type; }
	//! The physical column ids in key order.
	const vector<column_t> &GetColumnIds() const { return column_ids; }
	const std::unordered_set<column_t> &GetColumnIdSet() const { return column_id_set; }
	const IndexStorageInfo &GetStorageInfo() const { return storage_info; }

	bool IsUnique() const {
		return constraint_type == IndexConstraintType::UNIQUE || constraint_type == IndexConstraintType::PRIMARY;
	}
	bool IsPrimary() const { return constraint_type == IndexConstraintType::PRIMARY; }
	bool IsForeign() const { return constraint_type == IndexConstraintType::FOREIGN; }

	//! The drop of the index committed: it gives up its stored data.
	virtual void CommitDrop();

private:
	std::string name;
	std::string index_type;
	IndexConstraintType constraint_type;
	vector<column_t> column_ids;
	std::unordered_set<column_t> column_id_set;
	IndexStorageInfo storage_info;
};

} // namespace vellum
