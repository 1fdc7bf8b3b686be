#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/enums/sort_key_type.hpp"
#include "vellum/common/enums/tuple_data_validity_type.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/operator/aggregate/aggregate_object.hpp"

#include <unordered_map>

namespace vellum {

struct BoundOrderByNode;

//! Whether a layout describes whole rows or the nested row of one STRUCT column.
enum class TupleDataNestednessType : uint8_t { TOP_LEVEL_LAYOUT = 0, NESTED_STRUCT_LAYOUT = 1 };

//! How one row of tuple data lies in memory: validity bytes (one bit per column, set means
//! valid), then for a top-level layout with heap data an 8-byte count of the row's heap bytes,
//! then the columns packed back to back without alignment, then, from an 8-byte boundary, the
//! aggregate states. STRUCT columns are nested rows of their own struct layout; strings longer
//! than 12 bytes, LIST and ARRAY values keep their data in the row's heap space.
//!
//! Computed once by one Initialize form on one thread, then shared read-only (through a
//! shared pointer) by collections, allocators and partitioned data; readers take no lock.
//! Struct layouts belong to their parent layout.
class TupleDataLayout {
public:
	using struct_layout_map_t = std::unordered_map<idx_t, TupleDataLayout>;

	//! An empty layout: no columns, no aggregates, every width 0, all-constant.
	TupleDataLayout();
	~TupleDataLayout();
	TupleDataLayout(TupleDataLayout &&other) noexcept;
	TupleDataLayout &operator=(TupleDataLayout &&other) noexcept;
	TupleDataLayout(const TupleDataLayout &) = delete;
	TupleDataLayout &operator=(const TupleDataLayout &) = delete;

	//! Lays out rows of the given columns followed by the states of the given aggregates,
	//! whose payload sizes are multiples of 8.
	void Initialize(vector<LogicalType> types, vector<AggregateObject> aggregates,
	                TupleDataValidityType validity_type = TupleDataValidityType::CAN_HAVE_NULL_VALUES,
	                TupleDataNestednessType nestedness_type = TupleDataNestednessType::TOP_LEVEL_LAYOUT);
	void Initialize(vector<LogicalType> types,
	                TupleDataValidityType validity_type = TupleDataValidityType::CAN_HAVE_NULL_VALUES,
	                TupleDataNestednessType nestedness_type = TupleDataNestednessType::TOP_LEVEL_LAYOUT);
	//! Rows holding aggregate states only, without validity bytes.
	void Initialize(vector<AggregateObject> aggregates);
	//! The sort-key form: one column of the key type (BIGINT or BLOB) in the row shape that the
	//! ORDER BY keys need, with room for a payload address when has_payload. Requires: at least
	//! one key.
	void Initialize(const vector<BoundOrderByNode> &orders, const LogicalType &type, bool has_payload);

	//! An independent layout with the same content and struct layouts of its own.
	TupleDataLayout Copy() const;

public:
	inline const vector<LogicalType> &GetTypes() const { return types; }
	inline idx_t ColumnCount() const { return types.size(); }
	inline const vector<AggregateObject> &GetAggregates() const { return aggregates; }
	inline vector<AggregateObject> &GetAggregates() { return aggregates; }
	inline idx_t AggregateCount() const { return aggregates.size(); }
	//! The struct layout of a STRUCT column. InternalException when the column has none.
	const TupleDataLayout &GetStructLayout(idx_t column_index) const;
	inline bool HasStructLayouts() const { return struct_layouts != nullptr; }
	//! Bytes of validity at the start of a row.
	inline idx_t GetFlagWidth() const { return flag_width; }
	//! Bytes from the end of the validity bytes to the start of the aggregate states.
	inline idx_t GetDataWidth() const { return data_width; }
	//! Bytes of all aggregate states together.
	inline idx_t GetAggrWidth() const { return aggr_width; }
	//! Where the aggregate states of a row begin.
	inline idx_t GetAggrOffset() const { return flag_width + data_width; }
	inline idx_t GetRowWidth() const { return row_width; }
	//! One offset per column, then one per aggregate state.
	inline const vector<idx_t> &GetOffsets() const { return offsets; }
	//! True when no column keeps data in the heap.
	inline bool AllConstant() const { return all_constant; }
	//! The columns that keep data in the heap, ascending.
	inline const vector<idx_t> &GetVariableColumns() const { return variable_columns; }
	//! Where the row's heap size lies; meaningful for top-level layouts that are not
	//! all-constant.
	inline idx_t GetHeapSizeOffset() const { return heap_size_offset; }
	//! The aggregates whose function has a destructor, ascending.
	inline const vector<idx_t> &GetAggregateDestructorIndices() const { return aggr_destructor_idxs; }
	inline bool HasDestructor() const { return !aggr_destructor_idxs.empty(); }
	inline TupleDataValidityType GetValidityType() const { return validity_type; }
	inline bool AllValid() const { return validity_type == TupleDataValidityType::CANNOT_HAVE_NULL_VALUES; }
	inline SortKeyType GetSortKeyType() const { return sort_key_type; }
	inline bool IsSortKeyLayout() const { return sort_key_type != SortKeyType::INVALID; }
	//! The key bytes the ORDER BY columns can occupy, or DConstants::INVALID_INDEX when
	//! unbounded; 0 outside sort-key layouts.
	inline idx_t GetSortWidth() const { return sort_width; }
	//! Key offsets whose byte is the same in every row.
	inline const vector<idx_t> &GetSortSkippableBytes() const { return sort_skippable_bytes; }

private:
	vector<LogicalType> types;
	vector<AggregateObject> aggregates;
	SortKeyType sort_key_type;
	unique_ptr<struct_layout_map_t> struct_layouts;
	idx_t flag_width;
	idx_t data_width;
	idx_t aggr_width;
	idx_t sort_width;
	vector<idx_t> sort_skippable_bytes;
	idx_t row_width;
	vector<idx_t> offsets;
	bool all_constant;
	vector<idx_t> variable_columns;
	idx_t heap_size_offset;
	vector<idx_t> aggr_destructor_idxs;
	TupleDataValidityType validity_type;
};

} // namespace vellum
