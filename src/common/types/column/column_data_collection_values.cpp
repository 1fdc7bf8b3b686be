#include "vellum/common/allocator.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/printer.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"

namespace vellum {

std::string ColumnDataCollection::ToString() const {
	DataChunk chunk;
	InitializeScanChunk(chunk);
	ColumnDataScanState state;
	InitializeScan(state, ColumnDataScanProperties::ALLOW_ZERO_COPY);

	auto result = StringUtil::Format("ColumnDataCollection - [%llu Chunks, %llu Rows]\n", ChunkCount(), Count());
	idx_t chunk_number = 0;
	while (Scan(state, chunk)) {
		auto first_row = state.current_row_index;
		result += StringUtil::Format("Chunk %llu - [Rows %llu - %llu]\n", chunk_number, first_row,
		                             first_row + chunk.RowCount()) +
		          chunk.ToString();
		chunk_number++;
	}
	return result;
}

void ColumnDataCollection::Print() const {
	Printer::Print(ToString());
}

void ColumnDataCollection::Serialize(Serializer &serializer) const {
	// column-major: one list of values per column, without chunk or segment boundaries
	vector<vector<Value>> values;
	values.resize(ColumnCount());
	DataChunk chunk;
	InitializeScanChunk(chunk);
	ColumnDataScanState state;
	InitializeScan(state, ColumnDataScanProperties::ALLOW_ZERO_COPY);
	while (Scan(state, chunk)) {
		for (idx_t column = 0; column < ColumnCount(); column++) {
			for (idx_t row = 0; row < chunk.RowCount(); row++) {
				values[column].push_back(chunk.GetValue(column, row));
			}
		}
	}
	serializer.WriteProperty(100, "types", types);
	serializer.WriteProperty(101, "values", values);
}

unique_ptr<ColumnDataCollection> ColumnDataCollection::Deserialize(Deserializer &deserializer) {
	auto types = deserializer.ReadProperty<vector<LogicalType>>(100, "types");
	auto values = deserializer.ReadProperty<vector<vector<Value>>>(101, "values");

	auto collection = make_uniq<ColumnDataCollection>(Allocator::DefaultAllocator(), types);
	if (values.empty()) {
		return collection;
	}
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	for (idx_t row = 0; row < values[0].size(); row++) {
		for (idx_t column = 0; column < types.size(); column++) {
			chunk.SetValue(column, chunk.RowCount(), values[column][row]);
		}
		chunk.SetRowCount(chunk.RowCount() + 1);
		if (chunk.RowCount() == DEFAULT_VECTOR_CAPACITY) {
			collection->Append(chunk);
			chunk.Reset();
		}
	}
	if (chunk.RowCount() > 0) {
		collection->Append(chunk);
	}
	return collection;
}

} // namespace vellum
