// CCmdTarget: the root of every class with a message map (windows and the
// application object). It finds command and notification handlers in the
// class's table and its base tables.
#pragma once

#include "platform/afx/message_map.h"

// Notification code of a command from a menu, a soft key or an accelerator
// (BN_CLICKED has the same value, so ON_COMMAND and ON_BN_CLICKED entries of
// one id answer both).
constexpr int CN_COMMAND = 0;

// What OnCmdMsg receives as `extra` for a WM_NOTIFY: code is then
// MAKELONG(notification code, WM_NOTIFY).
struct AFX_NOTIFY {
  LRESULT* pResult = nullptr;
  NMHDR* pNMHDR = nullptr;
};

class CCmdTarget {
 public:
  CCmdTarget() = default;
  virtual ~CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // Looks the command (or, with an AFX_NOTIFY in extra, the notification) up
  // in this object's tables and runs its handler. With a non-null
  // handlerInfo it only reports whether a handler exists. TRUE: handled.
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);

  virtual const afx::MessageMapBase* GetMessageMap() const { return &messageMap; }
  static const afx::MessageMap<CCmdTarget> messageMap;
};
