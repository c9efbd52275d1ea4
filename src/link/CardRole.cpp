// Moving one card to another screen: a short connection on the endpoint of its present role.

#include "cards/CardNet.h"
#include "link/LedThread.h"

void TLedThread::SetCardRole(const Mac& mac, int oldRole, int newRole)
{
    if (oldRole < 0 || oldRole > 2 || !cardNet_)
        return;
    commandInConnection(kScreens[oldRole].id, mac, ReplyCode::RoleSet,
                        [&] { return cardNet_->Packet.setRole(mac, newRole); }, "->设置超时！", "->设置成功！");
}
