#include "vellum/common/stack_trace.hpp"

#include "vellum/common/string_util.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <vector>

namespace vellum {

namespace {

bool IsSymbolEnd(char c) {
	return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ' || c == ')' || c == '+';
}

//! Replaces the first mangled name of a backtrace_symbols line by its demangled
//! form; a line that does not demangle is kept as it is.
std::string DemangleLine(const std::string &line) {
	// the symbol follows the module path in parentheses; the path itself may hold
	// underscores (x86_64-linux-gnu), which must not be taken for the symbol
	auto open_parenthesis = line.find('(');
	auto start = line.find('_', open_parenthesis == std::string::npos ? 0 : open_parenthesis);
	if (start == std::string::npos) {
		return line;
	}
	idx_t end = start;
	while (end < line.size() && !IsSymbolEnd(line[end])) {
		end++;
	}
	if (end >= line.size()) {
		return line;
	}
	std::string mangled = line.substr(start, end - start);
	int status = 0;
	char *demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
	if (status != 0 || !demangled) {
		free(demangled);
		return line;
	}
	std::string result = line.substr(0, start) + demangled + line.substr(end);
	free(demangled);
	return result;
}

} // namespace

std::string StackTrace::GetStacktracePointers(idx_t max_depth) {
	std::string result;
	if (max_depth == 0) {
		return result;
	}
	auto callstack = std::unique_ptr<void *[]>(new void *[max_depth]);
	int frames = backtrace(callstack.get(), static_cast<int>(max_depth));
	// the first two frames are this function and the error text builder
	for (int i = 2; i < frames; i++) {
		if (!result.empty()) {
			result += ";";
		}
		result += std::to_string(reinterpret_cast<uintptr_t>(callstack[i]));
	}
	return result;
}

std::string StackTrace::ResolveStacktraceSymbols(const std::string &pointers) {
	if (pointers.empty()) {
		// a capture that kept no frame
		return "\n";
	}
	auto pieces = StringUtil::Split(pointers, ";");
	std::vector<void *> addresses;
	for (auto &piece : pieces) {
		addresses.push_back(reinterpret_cast<void *>(static_cast<uintptr_t>(StringUtil::ToUnsigned(piece))));
	}
	std::string result = "\n";
	char **symbols = backtrace_symbols(addresses.data(), static_cast<int>(addresses.size()));
	if (!symbols) {
		// nothing could be resolved: the addresses are still worth showing
		for (auto &piece : pieces) {
			result += piece + "\n";
		}
		return result;
	}
	for (idx_t i = 0; i < addresses.size(); i++) {
		result += DemangleLine(symbols[i]) + "\n";
	}
	free(symbols);
	return result;
}

} // namespace vellum
