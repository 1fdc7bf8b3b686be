// What INSERT does with each chunk before it appends it: the constraint check,
// and the conflict actions of ON CONFLICT.
//
// Known compromise: only the plain check (no ON CONFLICT action) is built. The
// binder plans INSERT ... ON CONFLICT and INSERT OR REPLACE/IGNORE as MERGE
// INTO, so the other actions reach this operator only from stored plans; they
// raise NotImplementedException until the conflict manager of the storage is
// used here.

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/operator/persistent/insert_states.hpp"
#include "vellum/execution/operator/persistent/physical_insert.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/local_storage.hpp"

namespace vellum {

idx_t PhysicalInsert::OnConflictHandling(TableCatalogEntry &table, ExecutionContext &context, InsertGlobalState &gstate,
                                         InsertLocalState &lstate, DataChunk &chunk) const {
	auto &data_table = table.GetStorage();
	auto &local_storage = LocalStorage::Get(context.client, data_table.GetAttached());
	if (action_type == OnConflictAction::THROW) {
		auto &constraint_state = lstate.GetConstraintState(data_table, table);
		data_table.VerifyAppendConstraints(constraint_state, context.client, chunk,
		                                   local_storage.GetStorage(data_table));
		return 0;
	}
	throw NotImplementedException("Executing ON CONFLICT actions inside INSERT is not implemented yet");
}

} // namespace vellum
