#include "vellum/parser/tableref/column_data_ref.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"

namespace vellum {

namespace {

//! The rows of a collection as values, row by row.
vector<vector<Value>> CollectRows(const ColumnDataCollection &collection) {
	vector<vector<Value>> rows;
	ColumnDataScanState state;
	collection.InitializeScan(state);
	DataChunk chunk;
	collection.InitializeScanChunk(chunk);
	while (collection.Scan(state, chunk)) {
		for (idx_t row = 0; row < chunk.RowCount(); row++) {
			vector<Value> values;
			for (idx_t column = 0; column < chunk.ColumnCount(); column++) {
				values.push_back(chunk.GetValue(column, row));
			}
			rows.push_back(std::move(values));
		}
	}
	return rows;
}

} // namespace

ColumnDataRef::ColumnDataRef(optionally_owned_ptr<ColumnDataCollection> collection_p,
                             vector<std::string> expected_names_p)
    : TableRef(TableReferenceType::COLUMN_DATA), collection(std::move(collection_p)),
      expected_names(std::move(expected_names_p)) {}

ColumnDataRef::~ColumnDataRef() = default;

std::string ColumnDataRef::ToString() const {
	return BaseToString(collection->ToString(), expected_names);
}

bool ColumnDataRef::Equals(const TableRef &other_p) const {
	if (!TableRef::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<ColumnDataRef>();
	auto &left = *collection;
	auto &right = *other.collection;
	if (left.Types() != right.Types() || expected_names.size() != other.expected_names.size()) {
		return false;
	}
	for (idx_t i = 0; i < expected_names.size(); i++) {
		if (!StringUtil::CIEquals(expected_names[i], other.expected_names[i])) {
			return false;
		}
	}
	if (left.Count() != right.Count()) {
		return false;
	}
	auto left_rows = CollectRows(left);
	auto right_rows = CollectRows(right);
	for (idx_t row = 0; row < left_rows.size(); row++) {
		for (idx_t column = 0; column < left_rows[row].size(); column++) {
			if (!Value::NotDistinctFrom(left_rows[row][column], right_rows[row][column])) {
				return false;
			}
		}
	}
	return true;
}

unique_ptr<TableRef> ColumnDataRef::Copy() {
	optionally_owned_ptr<ColumnDataCollection> copied;
	if (collection.is_owned()) {
		// only an owning reference pays for a copy of the rows
		auto copy = make_uniq<ColumnDataCollection>(collection->GetAllocator(), collection->Types());
		ColumnDataAppendState append_state;
		copy->InitializeAppend(append_state);
		ColumnDataScanState scan_state;
		collection->InitializeScan(scan_state);
		DataChunk chunk;
		collection->InitializeScanChunk(chunk);
		while (collection->Scan(scan_state, chunk)) {
			copy->Append(append_state, chunk);
		}
		copied = optionally_owned_ptr<ColumnDataCollection>(std::move(copy));
	} else if (collection.is_shared()) {
		copied = optionally_owned_ptr<ColumnDataCollection>(collection.get_shared());
	} else {
		copied = optionally_owned_ptr<ColumnDataCollection>(collection.get());
	}
	auto result = make_uniq<ColumnDataRef>(std::move(copied), expected_names);
	CopyProperties(*result);
	return std::move(result);
}

void ColumnDataRef::Serialize(Serializer &serializer) const {
	throw NotImplementedException("Storing column data references is not implemented yet");
}

} // namespace vellum
