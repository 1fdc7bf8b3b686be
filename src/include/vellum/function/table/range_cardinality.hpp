#pragma once

#include "vellum/common/helper.hpp"
#include "vellum/function/table_function.hpp"

namespace vellum {

//! The row count that binding computed for a constant range: exact, so it is also the maximum.
//! BIND_DATA is any bind data with a `cardinality` member.
template <class BIND_DATA>
unique_ptr<NodeStatistics> RangeBoundCardinality(ClientContext &, const FunctionData *bind_data_p) {
	if (!bind_data_p) {
		return nullptr;
	}
	auto cardinality = bind_data_p->Cast<BIND_DATA>().cardinality;
	auto result = make_uniq<NodeStatistics>(cardinality);
	result->has_max_cardinality = true;
	result->max_cardinality = cardinality;
	return result;
}

} // namespace vellum
