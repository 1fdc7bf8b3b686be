#include "vellum/optimizer/statistics_propagator.hpp"

namespace vellum {

namespace {

bool IsPropagatingPhysicalType(PhysicalType type) {
	switch (type) {
	case PhysicalType::INT8:
	case PhysicalType::INT16:
	case PhysicalType::INT32:
	case PhysicalType::INT64:
	case PhysicalType::INT128:
	case PhysicalType::FLOAT:
	case PhysicalType::DOUBLE:
		return true;
	default:
		return false;
	}
}

bool IsTimestampType(LogicalTypeId id) {
	switch (id) {
	case LogicalTypeId::TIMESTAMP_S:
	case LogicalTypeId::TIMESTAMP_MS:
	case LogicalTypeId::TIMESTAMP:
	case LogicalTypeId::TIMESTAMP_NS:
	case LogicalTypeId::TIMESTAMP_TZ:
		return true;
	default:
		return false;
	}
}

} // namespace

bool StatisticsPropagator::CanPropagateCast(const LogicalType &source, const LogicalType &target) {
	if (source == target) {
		return true;
	}
	if (!IsPropagatingPhysicalType(source.InternalType()) || !IsPropagatingPhysicalType(target.InternalType())) {
		return false;
	}
	// a timestamp cast to TIME or to another timestamp precision loses part of its value
	if ((target.id() == LogicalTypeId::TIME || IsTimestampType(target.id())) && IsTimestampType(source.id())) {
		return false;
	}
	return true;
}

} // namespace vellum
