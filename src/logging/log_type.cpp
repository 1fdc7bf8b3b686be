#include "vellum/logging/log_type.hpp"

#include "vellum/common/file_handle.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/execution/physical_operator.hpp"

namespace vellum {

namespace {

//! Escapes a text for a JSON string, so that a file name cannot forge or break the fields
//! of the message.
std::string EscapeJSONText(const std::string &text) {
	std::string result;
	result.reserve(text.size());
	for (char c : text) {
		switch (c) {
		case '"':
			result += "\\\"";
			break;
		case '\\':
			result += "\\\\";
			break;
		case '\n':
			result += "\\n";
			break;
		case '\r':
			result += "\\r";
			break;
		case '\t':
			result += "\\t";
			break;
		default:
			if (static_cast<unsigned char>(c) < 0x20) {
				static const char *HEX = "0123456789abcdef";
				result += "\\u00";
				result += HEX[(static_cast<unsigned char>(c) >> 4) & 0xF];
				result += HEX[static_cast<unsigned char>(c) & 0xF];
			} else {
				result += c;
			}
		}
	}
	return result;
}

std::string MessagePrefix(const FileHandle &handle, const std::string &op) {
	return "{\"fs\":\"" + EscapeJSONText(handle.file_system.GetName()) + "\",\"path\":\"" +
	       EscapeJSONText(handle.path) + "\",\"op\":\"" + EscapeJSONText(op) + "\"";
}

} // namespace

std::string FileSystemLogType::ConstructLogMessage(const FileHandle &handle, const std::string &op) {
	return MessagePrefix(handle, op) + "}";
}

std::string FileSystemLogType::ConstructLogMessage(const FileHandle &handle, const std::string &op, int64_t bytes,
                                                   idx_t pos) {
	return MessagePrefix(handle, op) + ",\"bytes\":\"" + std::to_string(bytes) + "\",\"pos\":\"" + std::to_string(pos) +
	       "\"}";
}

} // namespace vellum

namespace vellum {

std::string QueryLogType::ConstructLogMessage(const std::string &query) {
	return query;
}

static std::string JSONObject(const vector<std::pair<std::string, std::string>> &entries) {
	std::string result = "{";
	for (idx_t i = 0; i < entries.size(); i++) {
		if (i > 0) {
			result += ",";
		}
		result += "\"" + EscapeJSONText(entries[i].first) + "\":\"" + EscapeJSONText(entries[i].second) + "\"";
	}
	return result + "}";
}

std::string PhysicalOperatorLogType::ConstructLogMessage(const PhysicalOperator &op, const std::string &class_name,
                                                         const std::string &event,
                                                         const vector<std::pair<std::string, std::string>> &info) {
	vector<std::pair<std::string, std::string>> parameters;
	for (auto &entry : op.ParamsToString()) {
		parameters.emplace_back(entry.first, entry.second);
	}
	return "{\"operator_type\":\"" + EscapeJSONText(PhysicalOperatorToString(op.type)) +
	       "\",\"parameters\":" + JSONObject(parameters) + ",\"class\":\"" + EscapeJSONText(class_name) +
	       "\",\"event\":\"" + EscapeJSONText(event) + "\",\"info\":" + JSONObject(info) + "}";
}

} // namespace vellum
