#include "vellum/common/helper.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/multi_file/glob_multi_file_list.hpp"
#include "vellum/common/multi_file/multi_file_reader.hpp"

namespace vellum {

// The path argument of a file-reading table function and the file list made from it.

vector<std::string> MultiFileReader::ParsePaths(const Value &input) {
	if (input.IsNull()) {
		throw ParserException("%s cannot take NULL list as parameter", function_name);
	}
	if (input.type().id() == LogicalTypeId::VARCHAR) {
		return {StringValue::Get(input)};
	}
	if (input.type().id() == LogicalTypeId::LIST) {
		vector<std::string> paths;
		for (auto &element : ListValue::GetChildren(input)) {
			if (element.IsNull()) {
				throw ParserException("%s reader cannot take NULL input as parameter", function_name);
			}
			if (element.type().id() != LogicalTypeId::VARCHAR) {
				throw ParserException("%s reader can only take a list of strings as a parameter", function_name);
			}
			paths.push_back(StringValue::Get(element));
		}
		return paths;
	}
	throw InternalException("Unsupported type for MultiFileReader::ParsePaths called with: '%s'",
	                        input.type().ToString());
}

shared_ptr<MultiFileList> MultiFileReader::CreateFileList(ClientContext &context, const vector<std::string> &paths,
                                                          const FileGlobInput &glob_input) {
	vector<OpenFileInfo> patterns;
	for (auto &path : paths) {
		patterns.emplace_back(path);
	}
	auto result = make_shared_ptr<GlobMultiFileList>(context, std::move(patterns), glob_input);
	// expands the first patterns now, so that a missing file fails at bind time
	if (result->GetExpandResult() == FileExpandResult::NO_FILES &&
	    glob_input.behavior != FileGlobOptions::ALLOW_EMPTY) {
		throw IOException("%s needs at least one file to read", function_name);
	}
	return std::move(result);
}

shared_ptr<MultiFileList> MultiFileReader::CreateFileList(ClientContext &context, const Value &input,
                                                          const FileGlobInput &glob_input) {
	auto paths = ParsePaths(input);
	return CreateFileList(context, paths, glob_input);
}

} // namespace vellum
