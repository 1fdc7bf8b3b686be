#include "vellum/storage/table/persistent_column_data.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/compression/compression_function.hpp"

namespace vellum {

DataPointer::DataPointer(BaseStatistics stats) : statistics(std::move(stats)) {
}

DataPointer::DataPointer(DataPointer &&other) noexcept = default;
DataPointer &DataPointer::operator=(DataPointer &&other) noexcept = default;
DataPointer::~DataPointer() = default;

void DataPointer::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<idx_t>(100, "row_start", row_start);
	serializer.WritePropertyWithDefault<idx_t>(101, "tuple_count", tuple_count);
	serializer.WriteProperty(102, "block_pointer", block_pointer);
	serializer.WriteProperty(103, "compression_type", compression_type);
	serializer.WriteProperty(104, "statistics", statistics);
	if (segment_state) {
		serializer.WriteObjectProperty(105, "segment_state",
		                               [&](Serializer &object) { segment_state->Serialize(object); });
	}
}

DataPointer DataPointer::Deserialize(Deserializer &deserializer) {
	auto row_start = deserializer.ReadPropertyWithDefault<idx_t>(100, "row_start");
	auto tuple_count = deserializer.ReadPropertyWithDefault<idx_t>(101, "tuple_count");
	auto block_pointer = deserializer.ReadProperty<BlockPointer>(102, "block_pointer");
	auto compression_type = deserializer.ReadProperty<CompressionType>(103, "compression_type");
	auto statistics = deserializer.ReadProperty<BaseStatistics>(104, "statistics");
	DataPointer result(std::move(statistics));
	result.row_start = row_start;
	result.tuple_count = tuple_count;
	result.block_pointer = block_pointer;
	result.compression_type = compression_type;
	if (deserializer.OnOptionalPropertyBegin(105, "segment_state")) {
		auto &type = deserializer.GetContext<const LogicalType &>();
		auto function = CompressionFunctionSet::GetCompressionFunction(compression_type, type.InternalType());
		if (!function || !function->deserialize_state) {
			throw SerializationException("Stored segment state for a storage method that keeps none");
		}
		deserializer.OnObjectBegin();
		result.segment_state = function->deserialize_state(deserializer);
		deserializer.OnObjectEnd();
		deserializer.OnOptionalPropertyEnd(true);
	} else {
		deserializer.OnOptionalPropertyEnd(false);
	}
	return result;
}

PersistentColumnData::PersistentColumnData(PhysicalType physical_type) : physical_type(physical_type) {
}

PersistentColumnData::PersistentColumnData(PhysicalType physical_type, vector<DataPointer> pointers)
    : physical_type(physical_type), pointers(std::move(pointers)) {
}

PersistentColumnData::PersistentColumnData(PersistentColumnData &&other) noexcept = default;
PersistentColumnData &PersistentColumnData::operator=(PersistentColumnData &&other) noexcept = default;
PersistentColumnData::~PersistentColumnData() = default;

bool PersistentColumnData::HasUpdates() const {
	if (has_updates) {
		return true;
	}
	for (auto &child : child_columns) {
		if (child.HasUpdates()) {
			return true;
		}
	}
	return false;
}

void PersistentColumnData::Serialize(Serializer &serializer) const {
	if (has_updates) {
		throw InternalException("Column data with updates cannot be serialized");
	}
	serializer.WritePropertyWithDefault(100, "data_pointers", pointers);
	if (child_columns.empty()) {
		return;
	}
	serializer.WriteProperty(101, "validity", child_columns[0]);
	if (physical_type == PhysicalType::LIST || physical_type == PhysicalType::ARRAY) {
		if (child_columns.size() < 2) {
			throw InternalException("Attempted to access index %ld within vector of size %ld", 1,
			                        child_columns.size());
		}
		serializer.WriteProperty(102, "child_column", child_columns[1]);
	} else if (physical_type == PhysicalType::STRUCT) {
		serializer.WriteListProperty(102, "sub_columns", child_columns.size() - 1,
		                             [&](Serializer::List &list, idx_t i) { list.WriteElement(child_columns[i + 1]); });
	}
}

PersistentColumnData PersistentColumnData::Deserialize(Deserializer &deserializer) {
	auto &type = deserializer.GetContext<const LogicalType &>();
	auto physical_type = type.InternalType();
	auto pointers = deserializer.ReadPropertyWithDefault<vector<DataPointer>>(100, "data_pointers");
	PersistentColumnData result(physical_type, std::move(pointers));
	if (physical_type == PhysicalType::BIT) {
		// The validity column has no children of its own.
		return result;
	}
	LogicalType validity_type(LogicalTypeId::VALIDITY);
	deserializer.PushContext(validity_type);
	result.child_columns.push_back(deserializer.ReadProperty<PersistentColumnData>(101, "validity"));
	deserializer.PopContext<const LogicalType &>();
	switch (physical_type) {
	case PhysicalType::LIST:
	case PhysicalType::ARRAY: {
		auto child_type = physical_type == PhysicalType::LIST ? ListType::GetChildType(type)
		                                                      : ArrayType::GetChildType(type);
		deserializer.PushContext(child_type);
		result.child_columns.push_back(deserializer.ReadProperty<PersistentColumnData>(102, "child_column"));
		deserializer.PopContext<const LogicalType &>();
		break;
	}
	case PhysicalType::STRUCT: {
		auto &fields = StructType::GetChildTypes(type);
		deserializer.ReadListProperty(102, "sub_columns", [&](Deserializer::ListReader &list, idx_t i) {
			if (i >= fields.size()) {
				throw SerializationException("Stored struct column has more fields than its type");
			}
			deserializer.PushContext(fields[i].second);
			result.child_columns.push_back(list.ReadElement<PersistentColumnData>());
			deserializer.PopContext<const LogicalType &>();
		});
		break;
	}
	default:
		break;
	}
	return result;
}

void RealignColumnData(PersistentColumnData &data, idx_t new_start) {
	auto current_start = new_start;
	for (auto &pointer : data.pointers) {
		pointer.row_start = current_start;
		current_start += pointer.tuple_count;
	}
	for (auto &child : data.child_columns) {
		RealignColumnData(child, new_start);
	}
}

void MarkBlocksAsUsed(BlockManager &block_manager, const PersistentColumnData &data) {
	for (auto &pointer : data.pointers) {
		if (pointer.block_pointer.block_id != INVALID_BLOCK) {
			block_manager.MarkBlockAsUsed(pointer.block_pointer.block_id);
		}
		if (pointer.segment_state) {
			for (auto &block : pointer.segment_state->blocks) {
				block_manager.MarkBlockAsUsed(block);
			}
		}
	}
	for (auto &child : data.child_columns) {
		MarkBlocksAsUsed(block_manager, child);
	}
}

} // namespace vellum
