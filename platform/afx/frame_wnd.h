// CFrameWnd: the program's top-level window. It holds the pane (the child
// with id AFX_IDW_PANE_FIRST) sized to its client area, and routes commands:
// the pane first, then the frame's own table, then the application object.
//
// On this device the menu bar is a window of its own along the bottom of the
// screen (see CCommandBar); it shrinks the frame to end above it and takes no
// client space. Frames are made with new: PostNcDestroy deletes the object
// once its window is gone, and destroying the application's main window ends
// the message loop (PostQuitMessage(0)).
#pragma once

#include "platform/afx/ids.h"
#include "platform/afx/wnd.h"

class CFrameWnd : public CWnd {
 public:
  CFrameWnd() = default;

  // Creates the frame in the work area, titled with string resourceId of
  // AfxGetResourceHandle() up to its first newline. FALSE when creation
  // fails; the object has then been deleted (and is no longer the main window).
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr, void* context = nullptr);
  // Sizes the pane to the client area.
  virtual void RecalcLayout(BOOL notify = TRUE);
  CWnd* GetActiveView() const;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  void PostNcDestroy() override;

  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CFrameWnd> messageMap;

  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);
  void OnClose();
};
