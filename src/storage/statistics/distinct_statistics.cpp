#include "vellum/storage/statistics/distinct_statistics.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowNoSketch() {
	throw NotImplementedException("Distinct-count statistics are not supported yet: the HyperLogLog sketch is missing");
}

} // namespace

bool DistinctStatistics::TypeIsSupported(const LogicalType &type) {
	switch (type.InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::LIST:
	case PhysicalType::STRUCT:
	case PhysicalType::ARRAY:
	case PhysicalType::BIT:
		return false;
	default:
		return true;
	}
}

void DistinctStatistics::Merge(const DistinctStatistics &) {
	ThrowNoSketch();
}

unique_ptr<DistinctStatistics> DistinctStatistics::Copy() const {
	ThrowNoSketch();
}

idx_t DistinctStatistics::GetCount() const {
	ThrowNoSketch();
}

void DistinctStatistics::Serialize(Serializer &) const {
	ThrowNoSketch();
}

unique_ptr<DistinctStatistics> DistinctStatistics::Deserialize(Deserializer &) {
	ThrowNoSketch();
}

} // namespace vellum
