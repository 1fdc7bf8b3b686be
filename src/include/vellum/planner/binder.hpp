#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <memory>
#include <string>

namespace vellum {

class BoundConstraint;
struct BoundCreateTableInfo;
class ClientContext;
class ColumnList;
class Constraint;
struct CreateInfo;
class SchemaCatalogEntry;
class TableCatalogEntry;

//! Resolves the names of a statement against the catalog and plans it. Only
//! the table-definition binding the catalog needs exists so far: schemas,
//! generated-column dependencies, constraints and foreign-key columns.
//! Expression binding (defaults, CHECK conditions, column types) joins it
//! with the binder proper.
class Binder : public std::enable_shared_from_this<Binder> {
public:
	//! A new top-level binder of the connection.
	static shared_ptr<Binder> CreateBinder(ClientContext &context);

	ClientContext &context;

public:
	//! Binds the CreateTableInfo in the schema it names (catalog and schema of
	//! the record; the catalog's error when it does not exist).
	unique_ptr<BoundCreateTableInfo> BindCreateTableInfo(unique_ptr<CreateInfo> info);
	unique_ptr<BoundCreateTableInfo> BindCreateTableInfo(unique_ptr<CreateInfo> info, SchemaCatalogEntry &schema);
	//! Wraps a stored table definition for the schema and builds its
	//! generated-column dependencies; nothing else is bound.
	static unique_ptr<BoundCreateTableInfo> BindCreateTableCheckpoint(unique_ptr<CreateInfo> info,
	                                                                  SchemaCatalogEntry &schema);

	//! The table's constraints, bound in order.
	static vector<unique_ptr<BoundConstraint>> BindConstraints(const TableCatalogEntry &table);
	static vector<unique_ptr<BoundConstraint>> BindConstraints(const vector<unique_ptr<Constraint>> &constraints,
	                                                           const std::string &table, const ColumnList &columns);
	static unique_ptr<BoundConstraint> BindConstraint(const Constraint &constraint, const std::string &table,
	                                                  const ColumnList &columns);

private:
	explicit Binder(ClientContext &context);
};

} // namespace vellum
