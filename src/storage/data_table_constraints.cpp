#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/parser/constraints/check_constraint.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/constraints/not_null_constraint.hpp"
#include "vellum/planner/constraints/bound_constraints.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/local_storage.hpp"

namespace vellum {

// The checks a chunk passes before it changes a table. NOT NULL and CHECK run here; unique and
// foreign keys need the index implementation and are refused until it exists.

namespace {

void VerifyNotNullConstraint(TableCatalogEntry &table, Vector &vector, idx_t count, const std::string &column) {
	if (!VectorOperations::HasNull(vector, count)) {
		return;
	}
	throw ConstraintException("NOT NULL constraint failed: %s.%s", table.name, column);
}

void VerifyCheckConstraint(ClientContext &context, TableCatalogEntry &table, Expression &expression, DataChunk &chunk,
                           CheckConstraint &check) {
	ExpressionExecutor executor(context, expression);
	Vector result(LogicalType::INTEGER);
	try {
		executor.ExecuteExpression(chunk, result);
	} catch (std::exception &ex) {
		ErrorData error(ex);
		throw ConstraintException("CHECK constraint failed on table %s with expression %s (Error: %s)", table.name,
		                          check.ToString(), error.RawMessage());
	} catch (...) {
		throw ConstraintException("CHECK constraint failed on table %s with expression %s (Unknown Error)", table.name,
		                          check.ToString());
	}
	UnifiedVectorFormat format;
	result.ToUnifiedFormat(chunk.RowCount(), format);
	auto data = UnifiedVectorFormat::GetData<int32_t>(format);
	for (idx_t i = 0; i < chunk.RowCount(); i++) {
		auto idx = format.sel->GetIndex(i);
		if (format.validity.RowIsValid(idx) && data[idx] == 0) {
			throw ConstraintException("CHECK constraint failed on table %s with expression %s", table.name,
			                          check.ToString());
		}
	}
}

[[noreturn]] void ThrowKeysNotSupported() {
	throw NotImplementedException("Unique and foreign key checks are not supported yet");
}

} // namespace

unique_ptr<ConstraintState>
DataTable::InitializeConstraintState(TableCatalogEntry &table,
                                     const vector<unique_ptr<BoundConstraint>> &bound_constraints) {
	return make_uniq<ConstraintState>(table, bound_constraints);
}

void DataTable::VerifyAppendConstraints(ConstraintState &constraint_state, ClientContext &context, DataChunk &chunk,
                                        optional_ptr<LocalTableStorage>) {
	auto &table = constraint_state.table;
	if (table.HasGeneratedColumns()) {
		throw NotImplementedException("Appending to a table with generated columns is not supported yet");
	}
	if (HasUniqueIndexes()) {
		ThrowKeysNotSupported();
	}
	auto &constraints = table.GetConstraints();
	auto &bound_constraints = constraint_state.bound_constraints;
	for (idx_t i = 0; i < bound_constraints.size(); i++) {
		if (i >= constraints.size()) {
			throw InternalException("Attempted to access index %ld within vector of size %ld", i, constraints.size());
		}
		auto &constraint = *constraints[i];
		auto &bound = *bound_constraints[i];
		switch (constraint.type) {
		case ConstraintType::NOT_NULL: {
			auto &not_null = constraint.Cast<NotNullConstraint>();
			auto &bound_not_null = bound.Cast<BoundNotNullConstraint>();
			VerifyNotNullConstraint(table, chunk.columns[bound_not_null.index.index], chunk.RowCount(),
			                        table.GetColumn(not_null.index).GetName());
			break;
		}
		case ConstraintType::CHECK: {
			auto &check = constraint.Cast<CheckConstraint>();
			auto &bound_check = bound.Cast<BoundCheckConstraint>();
			VerifyCheckConstraint(context, table, *bound_check.expression, chunk, check);
			break;
		}
		case ConstraintType::UNIQUE:
			break;
		case ConstraintType::FOREIGN_KEY: {
			auto &foreign_key = bound.Cast<BoundForeignKeyConstraint>();
			if (foreign_key.info.fk_type != ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE) {
				ThrowKeysNotSupported();
			}
			break;
		}
		default:
			throw InternalException("invalid constraint type");
		}
	}
}

void DataTable::VerifyUpdateConstraints(ConstraintState &constraint_state, ClientContext &context, DataChunk &chunk,
                                        const vector<PhysicalIndex> &column_ids) {
	auto &table = constraint_state.table;
	auto &constraints = table.GetConstraints();
	auto &bound_constraints = constraint_state.bound_constraints;
	for (idx_t i = 0; i < bound_constraints.size(); i++) {
		if (i >= constraints.size()) {
			throw InternalException("Attempted to access index %ld within vector of size %ld", i, constraints.size());
		}
		auto &constraint = *constraints[i];
		auto &bound = *bound_constraints[i];
		switch (constraint.type) {
		case ConstraintType::NOT_NULL: {
			auto &not_null = constraint.Cast<NotNullConstraint>();
			auto &bound_not_null = bound.Cast<BoundNotNullConstraint>();
			// only updated columns need the check; the chunk holds them in column_ids order
			for (idx_t col = 0; col < column_ids.size(); col++) {
				if (column_ids[col] == bound_not_null.index) {
					VerifyNotNullConstraint(table, chunk.columns[col], chunk.RowCount(),
					                        table.GetColumn(not_null.index).GetName());
					break;
				}
			}
			break;
		}
		case ConstraintType::CHECK: {
			auto &check = constraint.Cast<CheckConstraint>();
			auto &bound_check = bound.Cast<BoundCheckConstraint>();
			// the check is evaluated only when the update supplies every column it reads
			idx_t found = 0;
			for (auto &column : column_ids) {
				if (bound_check.bound_columns.find(column) != bound_check.bound_columns.end()) {
					found++;
				}
			}
			if (found == 0) {
				break;
			}
			if (found != bound_check.bound_columns.size()) {
				throw InternalException("Not all columns required for the CHECK constraint are present in the "
				                        "UPDATED chunk!");
			}
			// the expression reads the table's physical columns; map the updated ones into place
			DataChunk mock_chunk;
			mock_chunk.InitializeEmpty(GetTypes());
			for (idx_t col = 0; col < column_ids.size(); col++) {
				mock_chunk.columns[column_ids[col].index].Reference(chunk.columns[col]);
			}
			mock_chunk.SetRowCount(chunk.RowCount());
			VerifyCheckConstraint(context, table, *bound_check.expression, mock_chunk, check);
			break;
		}
		case ConstraintType::UNIQUE:
		case ConstraintType::FOREIGN_KEY:
			break;
		default:
			throw InternalException("invalid constraint type");
		}
	}
	// index columns change as delete plus insert, which the UPDATE operator performs itself
}

void DataTable::VerifyDeleteConstraints(optional_ptr<LocalTableStorage>, TableDeleteState &, ClientContext &,
                                        DataChunk &) {
	ThrowKeysNotSupported();
}

} // namespace vellum
