#pragma once

#include "vellum/catalog/catalog_entry/column_dependency_manager.hpp"
#include "vellum/catalog/dependency_list.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/bound_constraint.hpp"
#include "vellum/storage/index_storage_info.hpp"

namespace vellum {

class CatalogEntry;
struct CreateInfo;
struct CreateTableInfo;
class Expression;
class LogicalOperator;
class PersistentTableData;
class SchemaCatalogEntry;

//! The bound form of CREATE TABLE (or of a table read back from storage):
//! the table definition, the schema it goes into, its generated-column
//! dependencies, its dependencies and, for a loaded table, its persisted data
//! and stored index descriptions; for CREATE TABLE ... AS the plan of the
//! query. The table entry takes the definition, the dependency manager and the
//! persisted data out of it.
struct BoundCreateTableInfo {
	BoundCreateTableInfo(SchemaCatalogEntry &schema, unique_ptr<CreateInfo> base);
	~BoundCreateTableInfo();

	SchemaCatalogEntry &schema;
	//! The CreateTableInfo.
	unique_ptr<CreateInfo> base;
	ColumnDependencyManager column_dependency_manager;
	LogicalDependencyList dependencies;
	//! The persisted rows of a table read from a database file; null for a new table.
	unique_ptr<PersistentTableData> data;
	//! The stored descriptions of the indexes of a loaded table.
	vector<IndexStorageInfo> indexes;
	//! The plan of the AS query of CREATE TABLE ... AS.
	unique_ptr<LogicalOperator> query;

public:
	CreateTableInfo &Base();
};

} // namespace vellum
