#include "vellum/common/types/row/tuple_data_layout.hpp"

#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

namespace vellum {

namespace {

//! Key offsets below this bound may be marked skippable; later columns are not worth it.
constexpr idx_t MAX_SKIPPABLE_OFFSET = 6;

idx_t SortKeyRowWidth(SortKeyType type) {
	switch (type) {
	case SortKeyType::NO_PAYLOAD_FIXED_8:
		return 8;
	case SortKeyType::NO_PAYLOAD_FIXED_16:
	case SortKeyType::PAYLOAD_FIXED_16:
		return 16;
	case SortKeyType::NO_PAYLOAD_FIXED_24:
	case SortKeyType::PAYLOAD_FIXED_24:
		return 24;
	default:
		return 32;
	}
}

SortKeyType ChooseShape(const LogicalType &key_type, idx_t sort_width, bool has_payload) {
	if (key_type.id() == LogicalTypeId::BIGINT) {
		return has_payload ? SortKeyType::PAYLOAD_FIXED_16 : SortKeyType::NO_PAYLOAD_FIXED_8;
	}
	if (sort_width == DConstants::INVALID_INDEX) {
		return has_payload ? SortKeyType::PAYLOAD_VARIABLE_32 : SortKeyType::NO_PAYLOAD_VARIABLE_32;
	}
	if (!has_payload) {
		if (sort_width <= 8) {
			return SortKeyType::NO_PAYLOAD_FIXED_8;
		}
		if (sort_width <= 16) {
			return SortKeyType::NO_PAYLOAD_FIXED_16;
		}
		if (sort_width <= 24) {
			return SortKeyType::NO_PAYLOAD_FIXED_24;
		}
		if (sort_width <= 32) {
			return SortKeyType::NO_PAYLOAD_FIXED_32;
		}
		return SortKeyType::NO_PAYLOAD_VARIABLE_32;
	}
	const auto width = sort_width + sizeof(uint64_t);
	if (width <= 16) {
		return SortKeyType::PAYLOAD_FIXED_16;
	}
	if (width <= 24) {
		return SortKeyType::PAYLOAD_FIXED_24;
	}
	if (width <= 32) {
		return SortKeyType::PAYLOAD_FIXED_32;
	}
	return SortKeyType::PAYLOAD_VARIABLE_32;
}

} // namespace

void TupleDataLayout::Initialize(const vector<BoundOrderByNode> &orders, const LogicalType &type, bool has_payload) {
	types = vector<LogicalType>{type};
	aggregates.clear();
	struct_layouts.reset();
	offsets.clear();
	aggr_destructor_idxs.clear();
	sort_skippable_bytes.clear();
	flag_width = DConstants::INVALID_INDEX;
	data_width = DConstants::INVALID_INDEX;
	aggr_width = DConstants::INVALID_INDEX;
	validity_type = TupleDataValidityType::CAN_HAVE_NULL_VALUES;
	all_constant = true;
	heap_size_offset = DConstants::INVALID_INDEX;
	sort_width = 0;

	bool skippable_run = true;
	for (auto &order : orders) {
		const auto &return_type = order.expression->return_type;
		const auto physical_type = return_type.InternalType();
		const auto constant_size = TypeIsConstantSize(physical_type);
		if (skippable_run) {
			// A NULL-free constant-size key column starts with the same NULL-marker byte in every
			// row; the run ends at the first column for which that cannot be proven.
			skippable_run =
			    order.stats && !order.stats->CanHaveNull() && constant_size && sort_width <= MAX_SKIPPABLE_OFFSET;
			if (skippable_run) {
				sort_skippable_bytes.push_back(sort_width);
			}
		}
		if (constant_size) {
			sort_width += 1 + GetTypeIdSize(physical_type);
		} else if (return_type == LogicalType(LogicalTypeId::VARCHAR) && order.stats &&
		           StringStats::HasMaxStringLength(*order.stats)) {
			// the NULL marker, the bytes and the terminator
			sort_width += StringStats::MaxStringLength(*order.stats) + 2;
		} else {
			sort_width = DConstants::INVALID_INDEX;
			break;
		}
	}

	sort_key_type = ChooseShape(type, sort_width, has_payload);
	switch (sort_key_type) {
	case SortKeyType::NO_PAYLOAD_VARIABLE_32:
		heap_size_offset = 16;
		all_constant = false;
		break;
	case SortKeyType::PAYLOAD_VARIABLE_32:
		heap_size_offset = 8;
		all_constant = false;
		break;
	default:
		break;
	}
	row_width = SortKeyRowWidth(sort_key_type);
}

} // namespace vellum
