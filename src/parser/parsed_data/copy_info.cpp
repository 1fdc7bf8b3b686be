#include "vellum/parser/parsed_data/copy_info.hpp"

#include "vellum/common/exception_format_value.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

CopyInfo::CopyInfo() : ParseInfo(TYPE), schema("main"), is_from(false), is_format_auto_detected(true) {}

CopyInfo::~CopyInfo() = default;

std::string CopyInfo::TablePartToString() const {
	auto result = QualifierToString(catalog, schema, table);
	if (!select_list.empty()) {
		result += " (";
		for (idx_t i = 0; i < select_list.size(); i++) {
			if (i > 0) {
				result += ", ";
			}
			result += KeywordHelper::WriteOptionallyQuoted(select_list[i], '"', true);
		}
		result += " )";
	}
	return result;
}

std::string CopyInfo::CopyOptionsToString() const {
	if ((format.empty() || is_format_auto_detected) && options.empty() && parsed_options.empty()) {
		return std::string();
	}
	vector<std::string> items;
	if (!format.empty() && !is_format_auto_detected) {
		items.push_back(StringUtil::Format(" FORMAT %s", format));
	}
	for (auto &entry : parsed_options) {
		auto item = entry.first;
		if (entry.second) {
			item += " " + entry.second->ToString();
		}
		items.push_back(std::move(item));
	}
	for (auto &entry : options) {
		auto item = entry.first + " ";
		auto &values = entry.second;
		if (values.size() == 1) {
			item += values[0].ToSQLString();
		} else if (values.size() > 1) {
			vector<std::string> texts;
			for (auto &value : values) {
				texts.push_back(value.ToSQLString());
			}
			item += "( " + StringUtil::Join(texts, ", ") + " )";
		}
		items.push_back(std::move(item));
	}
	return " (" + StringUtil::Join(items, ", ") + " )";
}

std::string CopyInfo::ToString() const {
	std::string result = "COPY ";
	if (is_from) {
		result += TablePartToString() + " FROM";
	} else {
		if (select_statement) {
			result += "(" + select_statement->ToString() + ")";
		} else {
			result += TablePartToString();
		}
		result += " TO ";
	}
	if (!file_path_expression || !file_path.empty()) {
		result += StringUtil::Format(" %s", SQLString(file_path));
	} else {
		result += "(" + file_path_expression->ToString() + ")";
	}
	result += CopyOptionsToString();
	result += ";";
	return result;
}

unique_ptr<CopyInfo> CopyInfo::Copy() const {
	auto result = make_uniq<CopyInfo>();
	result->catalog = catalog;
	result->schema = schema;
	result->table = table;
	result->select_list = select_list;
	if (file_path_expression) {
		result->file_path_expression = file_path_expression->Copy();
	}
	result->file_path = file_path;
	result->is_from = is_from;
	result->format = format;
	result->is_format_auto_detected = is_format_auto_detected;
	for (auto &entry : parsed_options) {
		result->parsed_options[entry.first] = entry.second ? entry.second->Copy() : nullptr;
	}
	result->options = options;
	if (select_statement) {
		result->select_statement = select_statement->Copy();
	}
	return result;
}

} // namespace vellum
