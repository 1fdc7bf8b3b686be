#include "vellum/storage/data_table.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/planner/constraints/bound_constraints.hpp"
#include "vellum/storage/local_storage.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/transaction/vell_transaction.hpp"

namespace vellum {

// Deletes and updates: row ids at or above MAX_ROW_ID name the transaction's local rows, which
// change at once; committed rows get versions that other transactions do not see until commit.

unique_ptr<TableDeleteState> DataTable::InitializeDelete(TableCatalogEntry &table, ClientContext &context,
                                                         const vector<unique_ptr<BoundConstraint>> &bound_constraints) {
	info->BindIndexes(context);
	auto result = make_uniq<TableDeleteState>();
	for (auto &constraint : table.GetConstraints()) {
		switch (constraint->type) {
		case ConstraintType::NOT_NULL:
		case ConstraintType::CHECK:
		case ConstraintType::UNIQUE:
			break;
		case ConstraintType::FOREIGN_KEY: {
			auto &foreign_key = constraint->Cast<ForeignKeyConstraint>();
			if (foreign_key.info.fk_type == ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE ||
			    foreign_key.info.fk_type == ForeignKeyType::FK_TYPE_SELF_REFERENCE_TABLE) {
				result->has_delete_constraints = true;
			}
			break;
		}
		default:
			throw NotImplementedException("Constraint type not implemented!");
		}
		if (result->has_delete_constraints) {
			break;
		}
	}
	if (result->has_delete_constraints) {
		for (idx_t i = 0; i < column_definitions.size(); i++) {
			result->col_ids.emplace_back(column_definitions[i].StorageOid());
		}
		result->verify_chunk.Initialize(Allocator::Get(context), GetTypes());
		result->constraint_state = make_uniq<ConstraintState>(table, bound_constraints);
	}
	return result;
}

idx_t DataTable::Delete(TableDeleteState &state, ClientContext &context, Vector &row_ids, idx_t count) {
	if (count == 0) {
		return 0;
	}
	auto &transaction = VellTransaction::Get(context, db);
	auto &local_storage = LocalStorage::Get(transaction);
	auto storage = local_storage.GetStorage(*this);

	row_ids.Flatten(count);
	auto ids = FlatVector::GetData<row_t>(row_ids);
	idx_t delete_count = 0;
	idx_t pos = 0;
	// runs of local or committed rows, in order
	while (pos < count) {
		idx_t start = pos;
		bool is_local = ids[start] >= MAX_ROW_ID;
		for (pos++; pos < count; pos++) {
			if ((ids[pos] >= MAX_ROW_ID) != is_local) {
				break;
			}
		}
		idx_t run = pos - start;
		Vector run_ids(row_ids, start, pos);
		if (is_local) {
			if (state.has_delete_constraints) {
				state.verify_chunk.Reset();
				ColumnFetchState fetch_state;
				local_storage.FetchChunk(*this, run_ids, run, state.col_ids, state.verify_chunk, fetch_state);
				VerifyDeleteConstraints(storage, state, context, state.verify_chunk);
			}
			delete_count += local_storage.Delete(*this, run_ids, run);
		} else {
			if (state.has_delete_constraints) {
				state.verify_chunk.Reset();
				ColumnFetchState fetch_state;
				Fetch(transaction, state.verify_chunk, state.col_ids, run_ids, run, fetch_state);
				VerifyDeleteConstraints(storage, state, context, state.verify_chunk);
			}
			delete_count += row_groups->Delete(TransactionData(transaction), *this, ids + start, run);
		}
	}
	return delete_count;
}

unique_ptr<TableUpdateState> DataTable::InitializeUpdate(TableCatalogEntry &table, ClientContext &context,
                                                         const vector<unique_ptr<BoundConstraint>> &bound_constraints) {
	info->BindIndexes(context);
	auto result = make_uniq<TableUpdateState>();
	result->constraint_state = InitializeConstraintState(table, bound_constraints);
	return result;
}

void DataTable::Update(TableUpdateState &state, ClientContext &context, Vector &row_ids,
                       const vector<PhysicalIndex> &column_ids, DataChunk &updates) {
	updates.Verify();
	auto count = updates.RowCount();
	if (count == 0) {
		return;
	}
	if (!IsRoot()) {
		throw TransactionException(
		    "Transaction conflict: attempting to update table \"%s\" but it has been %s by a different transaction",
		    GetTableName(), TableModification());
	}
	VerifyUpdateConstraints(*state.constraint_state, context, updates, column_ids);

	Vector max_row_id(Value::BIGINT(MAX_ROW_ID));
	SelectionVector local_sel(count);
	SelectionVector committed_sel(count);
	auto local_count =
	    VectorOperations::GreaterThanEquals(row_ids, max_row_id, nullptr, count, &local_sel, &committed_sel);
	if (local_count > 0) {
		DataChunk local_updates;
		local_updates.Initialize(Allocator::Get(context), updates.GetTypes());
		local_updates.Slice(updates, local_sel, local_count);
		local_updates.Flatten();
		Vector local_ids(row_ids, local_sel, local_count);
		local_ids.Flatten(local_count);
		LocalStorage::Get(context, db).Update(*this, local_ids, column_ids, local_updates);
	}
	if (count - local_count > 0) {
		auto &transaction = VellTransaction::Get(context, db);
		transaction.ModifyTable(*this);
		auto committed_count = count - local_count;
		DataChunk committed_updates;
		committed_updates.Initialize(Allocator::Get(context), updates.GetTypes());
		committed_updates.Slice(updates, committed_sel, committed_count);
		committed_updates.Flatten();
		Vector committed_ids(row_ids, committed_sel, committed_count);
		committed_ids.Flatten(committed_count);
		row_groups->Update(TransactionData(transaction), *this, FlatVector::GetData<row_t>(committed_ids), column_ids,
		                   committed_updates);
	}
}

} // namespace vellum
