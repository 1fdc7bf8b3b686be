#include "vellum/parser/statement/update_set_info.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

UpdateSetInfo::UpdateSetInfo() = default;

UpdateSetInfo::~UpdateSetInfo() = default;

UpdateSetInfo::UpdateSetInfo(const UpdateSetInfo &other) : columns(other.columns) {
	if (other.condition) {
		condition = other.condition->Copy();
	}
	for (auto &expression : other.expressions) {
		expressions.push_back(expression->Copy());
	}
}

std::string UpdateSetInfo::ToString() const {
	std::string result = "SET ";
	for (idx_t i = 0; i < columns.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		result += KeywordHelper::WriteOptionallyQuoted(columns[i], '"', true);
		result += " = ";
		result += expressions[i]->ToString();
	}
	return result;
}

unique_ptr<UpdateSetInfo> UpdateSetInfo::Copy() const {
	return unique_ptr<UpdateSetInfo>(new UpdateSetInfo(*this));
}

} // namespace vellum
