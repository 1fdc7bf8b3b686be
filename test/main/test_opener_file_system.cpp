#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"

#include "../helpers/error_capture.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace vellum {

TEST(OpenerFileSystemTest, AccessRulesGuardEveryPathOperation) {
	auto db = OpenTestInstance();
	Connection connection(*db);
	auto &fs = FileSystem::GetFileSystem(*connection.context);
	auto allowed = std::string("opener_fs_allowed.txt");
	auto refused = std::string("opener_fs_refused.txt");
	{
		std::ofstream out(allowed);
		out << "data";
	}
	EXPECT_TRUE(fs.FileExists(allowed)) << "everything is reachable while external access is on";

	auto &config = db->config;
	config.options.enable_external_access = false;
	config.AddAllowedPath(allowed);
	EXPECT_TRUE(fs.FileExists(allowed));
	auto handle = fs.OpenFile(allowed, FileFlags::FILE_FLAGS_READ);
	EXPECT_EQ(fs.GetFileSize(*handle), 4) << "handles go straight to the wrapped file system";
	handle.reset();
	EXPECT_EQ(ErrorMessage<PermissionException>([&]() { fs.FileExists(refused); }),
	          "Cannot access file \"opener_fs_refused.txt\" - file system operations are disabled by configuration");
	EXPECT_EQ(ErrorMessage<PermissionException>([&]() { fs.DirectoryExists("some_dir"); }),
	          "Cannot access directory \"some_dir\" - file system operations are disabled by configuration");
	EXPECT_FALSE(fs.IsPipe(refused)) << "IsPipe checks no access";
	EXPECT_EQ(ErrorMessage<PermissionException>([&]() { fs.MoveFile(allowed, refused); }),
	          "Cannot access file \"opener_fs_refused.txt\" - file system operations are disabled by configuration");
	EXPECT_TRUE(fs.FileExists(allowed)) << "a refused move leaves the source where it was";

	auto &opener = *ClientData::Get(*connection.context).file_opener;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { fs.FileExists(allowed, &opener); }),
	          "OpenerFileSystem cannot take an opener - the opener is pushed automatically");
	char buffer[4];
	handle = fs.OpenFile(allowed, FileFlags::FILE_FLAGS_READ);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { fs.Write(*handle, buffer, 4, 0); }),
	          "writing on the OpenerFileSystem is undefined");
	handle.reset();
	config.options.enable_external_access = true;
	fs.RemoveFile(allowed);
	EXPECT_EQ(fs.GetName(), "OpenerFileSystem - LocalFileSystem");
	EXPECT_EQ(db->GetFileSystem().GetName(), "OpenerFileSystem - LocalFileSystem");
}

} // namespace vellum
