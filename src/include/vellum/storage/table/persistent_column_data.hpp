#pragma once

#include "vellum/common/enums/compression_type.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/storage_info.hpp"

namespace vellum {

class BlockManager;
class Deserializer;
class Serializer;
struct ColumnSegmentState;

//! The location and description of one stored segment.
struct DataPointer {
	explicit DataPointer(BaseStatistics stats);
	DataPointer(DataPointer &&other) noexcept;
	DataPointer &operator=(DataPointer &&other) noexcept;
	~DataPointer();

	idx_t row_start = 0;
	idx_t tuple_count = 0;
	BlockPointer block_pointer;
	CompressionType compression_type = CompressionType::COMPRESSION_AUTO;
	BaseStatistics statistics;
	//! The method's persisted state of the segment, may be null.
	unique_ptr<ColumnSegmentState> segment_state;

	//! 100 "row_start", 101 "tuple_count", 102 "block_pointer", 103 "compression_type",
	//! 104 "statistics", 105 "segment_state" (only when present).
	void Serialize(Serializer &serializer) const;
	//! Reads with the column type on top of the deserializer's type context.
	static DataPointer Deserialize(Deserializer &deserializer);
};

//! The persisted description of one column of one row group: its segments' data pointers and
//! its children (validity first, then the list or array element, or the struct fields).
struct PersistentColumnData {
	explicit PersistentColumnData(PhysicalType physical_type);
	PersistentColumnData(PhysicalType physical_type, vector<DataPointer> pointers);
	PersistentColumnData(PersistentColumnData &&other) noexcept;
	PersistentColumnData &operator=(PersistentColumnData &&other) noexcept;
	~PersistentColumnData();

	PhysicalType physical_type;
	vector<DataPointer> pointers;
	vector<PersistentColumnData> child_columns;
	bool has_updates = false;

	//! Whether this column or any descendant has updates.
	bool HasUpdates() const;
	//! InternalException "Column data with updates cannot be serialized" when it has updates.
	void Serialize(Serializer &serializer) const;
	//! Reads with the column type on top of the deserializer's type context.
	static PersistentColumnData Deserialize(Deserializer &deserializer);
};

//! Renumbers the pointers of persisted data (and its children) to start at new_start.
void RealignColumnData(PersistentColumnData &data, idx_t new_start);
//! Marks every block the persisted data references as used.
void MarkBlocksAsUsed(BlockManager &block_manager, const PersistentColumnData &data);

} // namespace vellum
