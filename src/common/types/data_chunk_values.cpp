#include "vellum/common/allocator.hpp"
#include "vellum/common/printer.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"

#include <string>

namespace vellum {

void DataChunk::Initialize(ClientContext &context, const vector<LogicalType> &types, const vector<bool> &initialize,
                           idx_t capacity_p) {
	Initialize(Allocator::Get(context), types, initialize, capacity_p);
}

void DataChunk::Initialize(ClientContext &context, const vector<LogicalType> &types, idx_t capacity_p) {
	Initialize(Allocator::Get(context), types, capacity_p);
}

Value DataChunk::GetValue(idx_t column, idx_t row) const {
	return columns[column].GetValue(row);
}

void DataChunk::SetValue(idx_t column, idx_t row, const Value &value) {
	columns[column].SetValue(row, value);
}

std::string DataChunk::ToString() const {
	std::string result = "Chunk - [" + std::to_string(ColumnCount()) + " Columns]\n";
	for (idx_t column = 0; column < ColumnCount(); column++) {
		result += "- " + columns[column].ToString(RowCount()) + "\n";
	}
	return result;
}

void DataChunk::Print() const {
	Printer::Print(ToString());
}

} // namespace vellum
