#include "vellum/parser/parsed_data/attach_info.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

unique_ptr<AttachInfo> AttachInfo::Copy() const {
	auto result = make_uniq<AttachInfo>();
	result->name = name;
	result->path = path;
	result->options = options;
	for (auto &entry : parsed_options) {
		result->parsed_options.insert(std::make_pair(entry.first, entry.second->Copy()));
	}
	result->on_conflict = on_conflict;
	return result;
}

std::string AttachInfo::ToString() const {
	std::string result = "ATTACH";
	if (on_conflict == OnCreateConflict::IGNORE_ON_CONFLICT) {
		result += " IF NOT EXISTS";
	} else if (on_conflict == OnCreateConflict::REPLACE_ON_CONFLICT) {
		result += " OR REPLACE";
	}
	result += " DATABASE " + KeywordHelper::WriteQuoted(path, '\'');
	if (!name.empty()) {
		result += " AS " + KeywordHelper::WriteOptionallyQuoted(name);
	}
	vector<std::string> items;
	for (auto &entry : parsed_options) {
		items.push_back(entry.first + " " + entry.second->ToString());
	}
	for (auto &entry : options) {
		items.push_back(entry.first + " " + entry.second.ToSQLString());
	}
	if (!items.empty()) {
		result += " (";
		for (idx_t i = 0; i < items.size(); i++) {
			if (i > 0) {
				result += ", ";
			}
			result += items[i];
		}
		result += ")";
	}
	return result + ";";
}

} // namespace vellum
