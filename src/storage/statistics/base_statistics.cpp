#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

BaseStatistics::BaseStatistics(LogicalType type) : type(std::move(type)) {}

BaseStatistics BaseStatistics::CreateUnknown(LogicalType type) {
	return BaseStatistics(std::move(type));
}

BaseStatistics BaseStatistics::Copy() const {
	return BaseStatistics(type);
}

unique_ptr<BaseStatistics> BaseStatistics::ToUnique() const {
	return make_uniq<BaseStatistics>(type);
}

} // namespace vellum
