#include "vellum/parser/parsed_data/vacuum_info.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

VacuumInfo::VacuumInfo(VacuumOptions options_p) : ParseInfo(TYPE), options(options_p) {}

unique_ptr<VacuumInfo> VacuumInfo::Copy() const {
	auto result = make_uniq<VacuumInfo>(options);
	result->has_table = has_table;
	if (has_table) {
		result->ref = ref->Copy();
	}
	result->columns = columns;
	return result;
}

std::string VacuumInfo::ToString() const {
	std::string result = "VACUUM";
	if (options.analyze) {
		result += " ANALYZE";
	}
	if (ref) {
		result += " " + ref->ToString();
		if (!columns.empty()) {
			result += "(";
			for (idx_t i = 0; i < columns.size(); i++) {
				if (i > 0) {
					result += ", ";
				}
				result += KeywordHelper::WriteOptionallyQuoted(columns[i]);
			}
			result += ")";
		}
	}
	return result + ";";
}

} // namespace vellum
