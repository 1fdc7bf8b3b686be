#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/common/helper.hpp"

#include <limits>

namespace vellum {

CreateSequenceInfo::CreateSequenceInfo()
    : CreateInfo(CatalogType::SEQUENCE_ENTRY, std::string()), usage_count(0), increment(1), min_value(1),
      max_value(std::numeric_limits<int64_t>::max()), start_value(1), cycle(false) {}

unique_ptr<CreateInfo> CreateSequenceInfo::Copy() const {
	auto result = make_uniq<CreateSequenceInfo>();
	CopyProperties(*result);
	result->name = name;
	result->schema = schema;
	result->usage_count = usage_count;
	result->increment = increment;
	result->min_value = min_value;
	result->max_value = max_value;
	result->start_value = start_value;
	result->cycle = cycle;
	return std::move(result);
}

std::string CreateSequenceInfo::ToString() const {
	// std::to_string writes plain decimal digits whatever the locale.
	std::string result = "CREATE";
	if (on_conflict == OnCreateConflict::REPLACE_ON_CONFLICT) {
		result += " OR REPLACE";
	}
	if (temporary) {
		result += " TEMPORARY";
	}
	result += " SEQUENCE ";
	if (on_conflict == OnCreateConflict::IGNORE_ON_CONFLICT) {
		result += " IF NOT EXISTS ";
	}
	result += ParseInfo::QualifierToString(temporary ? std::string() : catalog, schema, name);
	result += " INCREMENT BY " + std::to_string(increment);
	result += " MINVALUE " + std::to_string(min_value);
	result += " MAXVALUE " + std::to_string(max_value);
	result += " START " + std::to_string(start_value);
	result += cycle ? " CYCLE" : " NO CYCLE";
	return result + ";";
}

} // namespace vellum
