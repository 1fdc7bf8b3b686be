#include "vellum/common/exception.hpp"
#include "vellum/common/printer.hpp"
#include "vellum/common/stack_trace.hpp"
#include "vellum/common/string_util.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <exception>
#include <stdexcept>
#include <string>

namespace vellum {

TEST(StackTrace, CapturesDecimalPointers) {
	auto pointers = StackTrace::GetStacktracePointers(120);
	ASSERT_FALSE(pointers.empty());
	EXPECT_NE(pointers.front(), ';');
	EXPECT_NE(pointers.back(), ';');
	for (auto &piece : StringUtil::Split(pointers, ';')) {
		EXPECT_FALSE(piece.empty());
		EXPECT_EQ(piece.find_first_not_of("0123456789"), std::string::npos);
	}
	EXPECT_EQ(StackTrace::GetStacktracePointers(2), "");
	EXPECT_EQ(StackTrace::GetStacktracePointers(0), "");
	EXPECT_LE(StringUtil::Split(StackTrace::GetStacktracePointers(5), ';').size(), 3u);
}

TEST(StackTrace, ResolvesAndDemanglesLines) {
	auto trace = Exception::GetStackTrace();
	ASSERT_FALSE(trace.empty());
	EXPECT_EQ(trace.front(), '\n');
	EXPECT_EQ(trace.back(), '\n');
	// a function of a shared library resolves to its demangled name
	auto address = reinterpret_cast<uintptr_t>(dlsym(RTLD_DEFAULT, "_ZSt9terminatev"));
	ASSERT_NE(address, 0u);
	auto resolved = StackTrace::ResolveStacktraceSymbols(std::to_string(address));
	EXPECT_NE(resolved.find("std::terminate()"), std::string::npos) << "[" << resolved << "]";
	EXPECT_EQ(StackTrace::ResolveStacktraceSymbols(""), "\n");
	EXPECT_THROW(StackTrace::ResolveStacktraceSymbols("12;abc"), std::invalid_argument);
	// empty pieces between separators are skipped
	auto two = StackTrace::ResolveStacktraceSymbols("1;;2");
	EXPECT_EQ(std::count(two.begin(), two.end(), '\n'), 3);
}

namespace {

std::string captured;
OutputStream captured_stream;

void CaptureLine(OutputStream stream, const std::string &str) {
	captured_stream = stream;
	captured += str;
}

} // namespace

TEST(Printer, LinesGoThroughTheLinePrinter) {
	auto original = Printer::line_printer;
	Printer::line_printer = CaptureLine;
	Printer::Print("hello");
	Printer::Print(OutputStream::STREAM_STDOUT, " world");
	Printer::line_printer = original;
	EXPECT_EQ(captured, "hello world");
	EXPECT_EQ(captured_stream, OutputStream::STREAM_STDOUT);

	testing::internal::CaptureStderr();
	Printer::Print("to stderr");
	Printer::RawPrint(OutputStream::STREAM_STDERR, "raw");
	Printer::Flush(OutputStream::STREAM_STDERR);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr\nraw");
	testing::internal::CaptureStdout();
	Printer::DefaultLinePrint(OutputStream::STREAM_STDOUT, "out");
	Printer::Flush(OutputStream::STREAM_STDOUT);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "out\n");
}

} // namespace vellum
