#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/constraints/bound_constraints.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_update.hpp"
#include "vellum/storage/table_storage_info.hpp"
#include "vellum/common/helper.hpp"

// Which extra columns an UPDATE must read, and whether it runs as a delete
// followed by an insert.

namespace vellum {

namespace {

physical_index_set_t AllPhysicalColumns(const ColumnList &columns) {
	physical_index_set_t all_columns;
	for (auto &column : columns.Physical()) {
		all_columns.insert(column.Physical());
	}
	return all_columns;
}

} // namespace

void TableCatalogEntry::BindUpdateConstraints(Binder &binder, LogicalGet &get, LogicalProjection &proj,
                                              LogicalUpdate &update, ClientContext &context) {
	// A CHECK over several columns must see all of them, not only the updated ones.
	auto bound_constraints = binder.BindConstraints(*this);
	for (auto &constraint : bound_constraints) {
		if (!constraint) {
			throw InternalException("BindUpdateConstraints met an empty bound constraint");
		}
		if (constraint->type == ConstraintType::CHECK) {
			auto &check = constraint->Cast<BoundCheckConstraint>();
			LogicalUpdate::BindExtraColumns(*this, get, proj, update, check.bound_columns);
		}
	}
	if (update.return_chunk) {
		auto all_columns = AllPhysicalColumns(columns);
		LogicalUpdate::BindExtraColumns(*this, get, proj, update, all_columns);
	}
	// An update of an indexed column, or of a column whose type the storage
	// cannot update in place, deletes the old row and inserts the new one.
	update.update_is_del_and_insert = false;
	auto storage_info = GetStorageInfo(context);
	for (auto &index : storage_info.index_info) {
		for (auto &column : update.columns) {
			if (index.column_set.find(column.index) != index.column_set.end()) {
				update.update_is_del_and_insert = true;
				break;
			}
		}
	}
	for (auto &column : update.columns) {
		if (!columns.GetColumn(column).Type().SupportsRegularUpdate()) {
			update.update_is_del_and_insert = true;
			break;
		}
	}
	if (update.update_is_del_and_insert) {
		auto all_columns = AllPhysicalColumns(columns);
		LogicalUpdate::BindExtraColumns(*this, get, proj, update, all_columns);
	}
}

} // namespace vellum
