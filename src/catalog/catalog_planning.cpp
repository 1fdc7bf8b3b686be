#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/exception.hpp"

// Planning writes into a catalog's tables and binding index creation.
//
// The physical planner, the logical operators and the index binder do not
// exist yet; until they do, the operations that need them raise
// NotImplementedException. They move to the planner and binder sources when
// those arrive.

namespace vellum {

namespace {

[[noreturn]] void ThrowPlanningUnsupported(const char *operation) {
	throw NotImplementedException("%s is not supported yet", operation);
}

} // namespace

PhysicalOperator &Catalog::PlanMergeInto(ClientContext &context, PhysicalPlanGenerator &planner, LogicalMergeInto &op,
                                         PhysicalOperator &plan) {
	throw NotImplementedException("Database type \"%s\" does not support MERGE INTO or ON CONFLICT", GetCatalogType());
}

unique_ptr<LogicalOperator> Catalog::BindCreateIndex(Binder &binder, CreateStatement &stmt, TableCatalogEntry &table,
                                                     unique_ptr<LogicalOperator> plan) {
	ThrowPlanningUnsupported("Binding CREATE INDEX");
}

unique_ptr<LogicalOperator> Catalog::BindAlterAddIndex(Binder &binder, TableCatalogEntry &table,
                                                       unique_ptr<LogicalOperator> plan,
                                                       unique_ptr<CreateIndexInfo> create_info,
                                                       unique_ptr<AlterTableInfo> alter_info) {
	throw NotImplementedException("BindAlterAddIndex not supported by this catalog");
}

unique_ptr<LogicalOperator> VellCatalog::BindCreateIndex(Binder &binder, CreateStatement &stmt,
                                                         TableCatalogEntry &table, unique_ptr<LogicalOperator> plan) {
	ThrowPlanningUnsupported("Binding CREATE INDEX");
}

unique_ptr<LogicalOperator> VellCatalog::BindAlterAddIndex(Binder &binder, TableCatalogEntry &table,
                                                           unique_ptr<LogicalOperator> plan,
                                                           unique_ptr<CreateIndexInfo> create_info,
                                                           unique_ptr<AlterTableInfo> alter_info) {
	ThrowPlanningUnsupported("Binding ALTER TABLE ADD INDEX");
}

} // namespace vellum
