#include "vellum/storage/statistics/base_statistics.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

BaseStatistics::BaseStatistics(LogicalType type_p) : type(std::move(type_p)), numeric_min(type), numeric_max(type) {}

BaseStatistics BaseStatistics::CreateUnknown(LogicalType type) {
	BaseStatistics result(std::move(type));
	result.InitializeUnknown();
	return result;
}

BaseStatistics BaseStatistics::Copy() const {
	return *this;
}

unique_ptr<BaseStatistics> BaseStatistics::ToUnique() const {
	return make_uniq<BaseStatistics>(*this);
}

void BaseStatistics::CopyValidity(const BaseStatistics &other) {
	has_null = other.has_null;
	has_no_null = other.has_no_null;
}

void BaseStatistics::CombineValidity(const BaseStatistics &left, const BaseStatistics &right) {
	has_null = left.has_null || right.has_null;
	has_no_null = left.has_no_null || right.has_no_null;
}

void BaseStatistics::InitializeUnknown() {
	has_null = true;
	has_no_null = true;
}

void BaseStatistics::InitializeEmpty() {
	has_null = false;
	has_no_null = true;
}

} // namespace vellum
