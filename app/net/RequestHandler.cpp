/*
 * Supplies default answers for the operations a handler may leave out: each reports failure 1006
 * before returning, so the caller still gets its one answer.
 */
#include "app/net/RequestHandler.h"

#include "app/net/Request.h"

namespace {
void notAvailable(const RequestHandler::Done& done) {
  // Calling an empty std::function throws, hence the test.
  if (done) done(Request::failure(Request::ERR_NOT_AVAILABLE, "暂不可用"));
}
}  // namespace

void RequestHandler::uploadCloudArchive(Done done) { notAvailable(done); }
void RequestHandler::uploadCloudArchiveForce(Done done) { notAvailable(done); }
void RequestHandler::downloadCloudArchive(Done done) { notAvailable(done); }
void RequestHandler::onKtplayLogin(const nlohmann::json&, Done done) { notAvailable(done); }
void RequestHandler::syncKTPlayDataToQuenlo(bool, Done done) { notAvailable(done); }
void RequestHandler::syncKTNickname(const std::string&, Done done) { notAvailable(done); }
void RequestHandler::buyHuanzhuangItem(long long, Done done) { notAvailable(done); }
