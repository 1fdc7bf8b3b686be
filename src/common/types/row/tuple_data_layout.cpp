#include "vellum/common/types/row/tuple_data_layout.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

namespace {

idx_t AlignToEight(idx_t value) {
	return (value + 7) & ~idx_t(7);
}

} // namespace

TupleDataLayout::TupleDataLayout()
    : sort_key_type(SortKeyType::INVALID), flag_width(0), data_width(0), aggr_width(0), sort_width(0), row_width(0),
      all_constant(true), heap_size_offset(0), validity_type(TupleDataValidityType::CAN_HAVE_NULL_VALUES) {}

TupleDataLayout::~TupleDataLayout() = default;
TupleDataLayout::TupleDataLayout(TupleDataLayout &&other) noexcept = default;
TupleDataLayout &TupleDataLayout::operator=(TupleDataLayout &&other) noexcept = default;

void TupleDataLayout::Initialize(vector<LogicalType> types_p, vector<AggregateObject> aggregates_p,
                                 TupleDataValidityType validity_type_p, TupleDataNestednessType nestedness_type) {
	sort_key_type = SortKeyType::INVALID;
	sort_width = 0;
	offsets.clear();
	aggr_destructor_idxs.clear();
	sort_skippable_bytes.clear();
	variable_columns.clear();
	types = std::move(types_p);
	all_constant = true;
	validity_type = validity_type_p;

	const auto column_count = types.size();
	flag_width = validity_type == TupleDataValidityType::CANNOT_HAVE_NULL_VALUES ? 0 : (column_count + 7) / 8;
	idx_t width = flag_width;

	// The struct layouts must exist before the second pass, which takes their widths; an
	// existing map is kept and its STRUCT entries initialised again.
	for (idx_t column_index = 0; column_index < column_count; column_index++) {
		const auto &type = types[column_index];
		const auto physical_type = type.InternalType();
		if (physical_type == PhysicalType::STRUCT) {
			if (!struct_layouts) {
				struct_layouts = make_uniq<struct_layout_map_t>();
			}
			auto &struct_layout = (*struct_layouts)[column_index];
			vector<LogicalType> field_types;
			for (auto &field : StructType::GetChildTypes(type)) {
				field_types.push_back(field.second);
			}
			struct_layout.Initialize(std::move(field_types), TupleDataValidityType::CAN_HAVE_NULL_VALUES,
			                         TupleDataNestednessType::NESTED_STRUCT_LAYOUT);
			if (!struct_layout.AllConstant()) {
				variable_columns.push_back(column_index);
				all_constant = false;
			}
		} else if (!TypeIsConstantSize(physical_type)) {
			variable_columns.push_back(column_index);
			all_constant = false;
		}
	}

	if (nestedness_type == TupleDataNestednessType::TOP_LEVEL_LAYOUT && !all_constant) {
		heap_size_offset = width;
		width += sizeof(uint64_t);
	}

	for (idx_t column_index = 0; column_index < column_count; column_index++) {
		offsets.push_back(width);
		const auto physical_type = types[column_index].InternalType();
		if (TypeIsConstantSize(physical_type) || physical_type == PhysicalType::VARCHAR) {
			width += GetTypeIdSize(physical_type);
		} else if (physical_type == PhysicalType::STRUCT) {
			width += GetStructLayout(column_index).GetRowWidth();
		} else {
			// LIST, ARRAY and anything else: the address of the value's data in the heap
			width += sizeof(uint64_t);
		}
	}

	aggregates = std::move(aggregates_p);
	if (!aggregates.empty()) {
		width = AlignToEight(width);
	}
	data_width = width - flag_width;

	for (auto &aggregate : aggregates) {
		offsets.push_back(width);
		width += aggregate.payload_size;
	}
	aggr_width = width - flag_width - data_width;
	if (!aggregates.empty()) {
		width = AlignToEight(width);
	}
	row_width = width;

	for (idx_t aggregate_index = 0; aggregate_index < aggregates.size(); aggregate_index++) {
		if (aggregates[aggregate_index].function.destructor) {
			aggr_destructor_idxs.push_back(aggregate_index);
		}
	}
}

void TupleDataLayout::Initialize(vector<LogicalType> types_p, TupleDataValidityType validity_type_p,
                                 TupleDataNestednessType nestedness_type) {
	Initialize(std::move(types_p), vector<AggregateObject>(), validity_type_p, nestedness_type);
}

void TupleDataLayout::Initialize(vector<AggregateObject> aggregates_p) {
	Initialize(vector<LogicalType>(), std::move(aggregates_p), TupleDataValidityType::CANNOT_HAVE_NULL_VALUES,
	           TupleDataNestednessType::TOP_LEVEL_LAYOUT);
}

TupleDataLayout TupleDataLayout::Copy() const {
	TupleDataLayout result;
	result.types = types;
	result.aggregates = aggregates;
	result.sort_key_type = sort_key_type;
	if (struct_layouts) {
		result.struct_layouts = make_uniq<struct_layout_map_t>();
		for (auto &entry : *struct_layouts) {
			result.struct_layouts->emplace(entry.first, entry.second.Copy());
		}
	}
	result.flag_width = flag_width;
	result.data_width = data_width;
	result.aggr_width = aggr_width;
	result.sort_width = sort_width;
	result.sort_skippable_bytes = sort_skippable_bytes;
	result.row_width = row_width;
	result.offsets = offsets;
	result.all_constant = all_constant;
	result.variable_columns = variable_columns;
	result.heap_size_offset = heap_size_offset;
	result.aggr_destructor_idxs = aggr_destructor_idxs;
	result.validity_type = validity_type;
	return result;
}

const TupleDataLayout &TupleDataLayout::GetStructLayout(idx_t column_index) const {
	if (!struct_layouts) {
		throw InternalException("Column %llu of the tuple data layout has no struct layout", column_index);
	}
	auto entry = struct_layouts->find(column_index);
	if (entry == struct_layouts->end()) {
		throw InternalException("Column %llu of the tuple data layout has no struct layout", column_index);
	}
	return entry->second;
}

} // namespace vellum
