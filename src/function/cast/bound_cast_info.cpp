#include "vellum/function/cast/bound_cast_info.hpp"

namespace vellum {

BoundCastInfo::BoundCastInfo(cast_function_t function_p, unique_ptr<BoundCastData> bound_data_p,
                             init_cast_local_state_t init_local_state_p)
    : function(function_p), init_local_state(init_local_state_p), bound_data(std::move(bound_data_p)) {}

BoundCastInfo::~BoundCastInfo() = default;

BoundCastInfo BoundCastInfo::Copy() const {
	return BoundCastInfo(function, bound_data ? bound_data->Copy() : nullptr, init_local_state);
}

} // namespace vellum
